/*
 * Writes ini files into a temporary folder and loads them with Settings::load. One valid text
 * serves as the base, and the cases alter one part of it, so an error can be traced to that part.
 * Good files must give their values back; bad ones must throw Settings::Error with a one-line
 * message that names the file and the key or line at fault, without quoting the secret key.
 */
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/Settings.h"

using platform::Settings;

namespace {

const char* kValid = R"(; comment
[server]
url = http://127.0.0.1:8470/
[programme]
feed_url = http://127.0.0.1:8470/web/morvil2017/api/request.php?type=cme-live
[site]
root_url = http://127.0.0.1:8470/
[device]
imei = 356938035643809
[countdown]
date = 2017-10-12
[backend]
url = http://127.0.0.1:8470/backend/
api_key = 1111111111111111111111111111111111111111111111111111111111111111
secret_key = 2222222222222222222222222222222222222222222222222222222222222222
user_prefix = MorvilLanvale2017
[push]
url = http://127.0.0.1:8470/push/
sender = 731902846155
)";

// Changes the first match in its own copy of the text. If from is not found, find gives npos and
// replace throws std::out_of_range, so a case that no longer fits kValid fails instead of testing
// an unchanged file.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

struct BadCase {
    const char* name;
    std::string text;
    const char* mentions; // the key or line the message must name
};

} // namespace

TEST(SettingsTest, LoadsEveryKey)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("app.ini").toStdString();
    std::ofstream(path) << kValid;
    const Settings s = Settings::load(path);
    EXPECT_EQ(s.serverUrl, "http://127.0.0.1:8470/");
    EXPECT_EQ(s.feedUrl, "http://127.0.0.1:8470/web/morvil2017/api/request.php?type=cme-live");
    EXPECT_EQ(s.imei, "356938035643809");
    EXPECT_EQ(s.pushSender, "731902846155");
    EXPECT_EQ(s.userPrefix, "MorvilLanvale2017");
}

TEST(SettingsTest, ShippedFilesLoad)
{
    EXPECT_NO_THROW((void)Settings::load(Settings::defaultPath()));
    EXPECT_NO_THROW((void)Settings::load(std::string(CONF_SERVER_DATA_DIR) + "/../local-app.ini"));
}

TEST(SettingsTest, LongestSaneValueLoads)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("app.ini").toStdString();
    // 2048 characters load while the LongUserPrefix case refuses 50000, so the limit lies between
    // the two.
    const std::string prefix(2048, 'M');
    std::ofstream(path) << replaced(kValid, "MorvilLanvale2017", prefix);
    EXPECT_EQ(Settings::load(path).userPrefix, prefix);
}

TEST(SettingsTest, LeapDayIsADate)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("app.ini").toStdString();
    // 2028 is divisible by 4 and so has a 29 February; the NotALeapYear case uses 2027, which has
    // none.
    std::ofstream(path) << replaced(kValid, "2017-10-12", "2028-02-29");
    EXPECT_EQ(Settings::load(path).countdownDate, "2028-02-29");
}

TEST(SettingsTest, BadFileStopsWithOneLineNamingFileAndKey)
{
    const std::string secret = "2222222222222222222222222222222222222222222222222222222222222222";
    // In UrlWithoutSlash the searched text also ends the root_url line, but the first match is the
    // one under [server]. TooLarge adds nothing but a long comment line, so size is the sole
    // ground for its refusal.
    const BadCase cases[] = {
        { "MissingKey", replaced(kValid, "imei = 356938035643809\n", ""), "device/imei" },
        { "UrlWithoutSlash", replaced(kValid, "url = http://127.0.0.1:8470/\n", "url = http://127.0.0.1:8470\n"),
            "server/url" },
        { "ShortImei", replaced(kValid, "356938035643809", "35693803564"), "device/imei" },
        { "BadDate", replaced(kValid, "2017-10-12", "12/10/2017"), "countdown/date" },
        { "NoSuchDay", replaced(kValid, "2017-10-12", "2027-02-30"), "countdown/date" },
        { "NotALeapYear", replaced(kValid, "2017-10-12", "2027-02-29"), "countdown/date" },
        { "NoSuchDayInApril", replaced(kValid, "2017-10-12", "2027-04-31"), "countdown/date" },
        { "TooLarge", kValid + ("; " + std::string(1024 * 1024, 'x') + "\n"), "larger than" },
        { "ShortSecret", replaced(kValid, secret, "abc"), "backend/secret_key" },
        { "LineWithoutEquals", replaced(kValid, "; comment", "just words"), "line 1" },
        { "BrokenSection", replaced(kValid, "[device]", "[device"), "line 8" },
        // Values of a valid form but no sane length: refused, never matched character by character.
        { "LongUserPrefix", replaced(kValid, "MorvilLanvale2017", std::string(50000, 'M')), "backend/user_prefix" },
        { "LongUrl", replaced(kValid, "http://127.0.0.1:8470/backend/", "http://" + std::string(50000, 'a') + "/"),
            "backend/url" },
        { "SchemeOnly", replaced(kValid, "http://127.0.0.1:8470/push/", "http:///"), "push/url" },
        { "BlankInUrl", replaced(kValid, "http://127.0.0.1:8470/push/", "http://a b/"), "push/url" },
        { "UpperCaseKey", replaced(kValid, secret, std::string(64, 'A')), "backend/secret_key" },
        { "SignedSender", replaced(kValid, "731902846155", "-731902846155"), "push/sender" },
        { "MonthThirteen", replaced(kValid, "2017-10-12", "2017-13-12"), "countdown/date" },
    };
    QTemporaryDir dir;
    for (const BadCase& c : cases) {
        const std::string path = dir.filePath(QString(c.name) + ".ini").toStdString();
        std::ofstream(path) << c.text;
        try {
            (void)Settings::load(path);
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const Settings::Error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path), std::string::npos) << c.name << ": " << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << c.name << ": " << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << c.name;
            // Checked for every case, since a fault elsewhere in the file must not bring the key
            // into the message either.
            EXPECT_EQ(message.find(secret), std::string::npos) << c.name;
        }
    }
    EXPECT_THROW((void)Settings::load(dir.filePath("absent.ini").toStdString()), Settings::Error);
}
