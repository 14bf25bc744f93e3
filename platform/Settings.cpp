#include "platform/Settings.h"
#include "runtime/Paths.h"
#include "runtime/TextUtil.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace platform {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
// Longer than any URL, key or name the app is given; a longer value is refused before its
// form is looked at.
constexpr std::size_t kMaxValueChars = 2048;

// The forms are checked by plain loops, one pass over the value, so that no length of value
// costs more than its length (a backtracking regex recurses per character).
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool allOf(std::string_view text, bool (*test)(char))
{
    for (char c : text)
        if (!test(c))
            return false;
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLowerHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); }
bool isNotBlank(char c) { return !isBlank(c); }

bool isName(const std::string& text) { return !text.empty() && allOf(text, isNotBlank); }
bool isDigits(const std::string& text) { return !text.empty() && allOf(text, isDigit); }
bool isImei(const std::string& text) { return text.size() == 15 && allOf(text, isDigit); }
bool isKey(const std::string& text) { return text.size() == 64 && allOf(text, isLowerHex); }

// "http://" or "https://" and then at least one character, none of them blank.
bool isUrl(const std::string& text)
{
    std::string_view rest(text);
    for (std::string_view scheme : { "http://", "https://" })
        if (rest.starts_with(scheme))
            return rest.size() > scheme.size() && allOf(rest.substr(scheme.size()), isNotBlank);
    return false;
}

// The same with at least one character before a final "/".
bool isFolderUrl(const std::string& text) { return text.ends_with('/') && isUrl(text.substr(0, text.size() - 1)); }

// YYYY-MM-DD naming a day of the calendar (not 2027-02-30).
bool isCalendarDate(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i : { 0, 1, 2, 3, 5, 6, 8, 9 })
        if (!isDigit(text[i]))
            return false;
    const std::chrono::year_month_day day { std::chrono::year(std::stoi(text.substr(0, 4))),
        std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
        std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(8, 2)))) };
    return day.ok();
}

struct Key {
    const char* name;
    std::string Settings::*field;
    bool (*valid)(const std::string&);
    const char* form; // said in the message when the value is not valid
};

const Key kKeys[] = {
    { "server/url", &Settings::serverUrl, isFolderUrl, "an http or https URL ending in \"/\"" },
    { "programme/feed_url", &Settings::feedUrl, isUrl, "an http or https URL" },
    { "site/root_url", &Settings::siteRootUrl, isUrl, "an http or https URL" },
    { "device/imei", &Settings::imei, isImei, "15 decimal digits" },
    { "countdown/date", &Settings::countdownDate, isCalendarDate, "a calendar date YYYY-MM-DD" },
    { "backend/url", &Settings::backendUrl, isFolderUrl, "an http or https URL ending in \"/\"" },
    { "backend/api_key", &Settings::apiKey, isKey, "64 lowercase hexadecimal digits" },
    { "backend/secret_key", &Settings::secretKey, isKey, "64 lowercase hexadecimal digits" },
    { "backend/user_prefix", &Settings::userPrefix, isName, "a name without blanks" },
    { "push/url", &Settings::pushUrl, isFolderUrl, "an http or https URL ending in \"/\"" },
    { "push/sender", &Settings::pushSender, isDigits, "decimal digits" },
};

} // namespace

std::string Settings::defaultPath() { return rt::Paths::assets() + "/config/app.ini"; }

Settings Settings::load(const std::string& path)
{
    const std::string where = "settings " + path + ": ";
    std::ifstream in(path);
    if (!in)
        throw Error(where + "cannot be read");
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes && !ec)
        throw Error(where + "larger than " + std::to_string(kMaxFileBytes) + " bytes");

    Settings settings;
    std::string section;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = rt::trimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3)
                throw Error(where + "line " + std::to_string(number) + ": malformed section header");
            section = rt::trimmed(line.substr(1, line.size() - 2));
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            throw Error(where + "line " + std::to_string(number) + ": expected key = value");
        const std::string key = rt::trimmed(line.substr(0, equals));
        const std::string name = section.empty() ? key : section + "/" + key;
        settings.values[name] = rt::trimmed(line.substr(equals + 1));
    }

    for (const Key& key : kKeys) {
        auto it = settings.values.find(key.name);
        if (it == settings.values.end())
            throw Error(where + "missing key " + key.name);
        if (it->second.size() > kMaxValueChars)
            throw Error(
                where + "key " + key.name + " is longer than " + std::to_string(kMaxValueChars) + " characters");
        if (!key.valid(it->second))
            throw Error(where + "key " + key.name + " must be " + key.form);
        settings.*key.field = it->second;
    }
    return settings;
}

} // namespace platform
