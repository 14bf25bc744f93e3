/*
 * Reads an INI file into a flat map keyed "section/key", then checks that map against a table of
 * required keys and copies each accepted value into its Settings member. The two passes run one
 * after the other, so a syntax error in any line is reported before a missing or malformed key.
 * The first fault throws Settings::Error, so a caller gets a fully checked Settings or none.
 */
#include "platform/Settings.h"
#include "runtime/Paths.h"
#include "runtime/TextUtil.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>

namespace platform {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

// Whether a text of the form YYYY-MM-DD names a day of the calendar (not 2027-02-30).
bool isCalendarDate(const std::string& text)
{
    // The table's pattern is matched before this runs, so offsets 0, 5 and 8 hold digits and
    // std::stoi cannot throw. For example, 2023-02-29 fits the pattern, but ok() is false because
    // 2023 is no leap year.
    const std::chrono::year_month_day day { std::chrono::year(std::stoi(text.substr(0, 4))),
        std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
        std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(8, 2)))) };
    return day.ok();
}

// One required setting. A new one needs a member in Settings and a row in kKeys, whose order
// decides which bad key is reported first.
struct Key {
    const char* name;
    std::string Settings::*field;
    const char* pattern; // what a valid value looks like
    const char* form; // said in the message when it does not
    bool (*check)(const std::string&) = nullptr; // what the pattern cannot say
};

const Key kKeys[] = {
    { "server/url", &Settings::serverUrl, R"(https?://\S+/)", "an http or https URL ending in \"/\"" },
    { "programme/feed_url", &Settings::feedUrl, R"(https?://\S+)", "an http or https URL" },
    { "site/root_url", &Settings::siteRootUrl, R"(https?://\S+)", "an http or https URL" },
    { "device/imei", &Settings::imei, R"([0-9]{15})", "15 decimal digits" },
    { "countdown/date", &Settings::countdownDate, R"([0-9]{4}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01]))",
        "a calendar date YYYY-MM-DD", isCalendarDate },
    { "backend/url", &Settings::backendUrl, R"(https?://\S+/)", "an http or https URL ending in \"/\"" },
    { "backend/api_key", &Settings::apiKey, R"([0-9a-f]{64})", "64 lowercase hexadecimal digits" },
    { "backend/secret_key", &Settings::secretKey, R"([0-9a-f]{64})", "64 lowercase hexadecimal digits" },
    { "backend/user_prefix", &Settings::userPrefix, R"(\S+)", "a name without blanks" },
    { "push/url", &Settings::pushUrl, R"(https?://\S+/)", "an http or https URL ending in \"/\"" },
    { "push/sender", &Settings::pushSender, R"([0-9]+)", "decimal digits" },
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
    // On failure file_size returns the largest value of its type, which exceeds the limit; testing
    // ec afterwards lets a file whose size cannot be told through.
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes && !ec)
        throw Error(where + "larger than " + std::to_string(kMaxFileBytes) + " bytes");

    Settings settings;
    std::string section;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = rt::trimmed(line);
        // Only whole lines are comments: a ";" or "#" after a value stays part of it.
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
        // A repeated key overwrites the earlier one, so the last line wins.
        settings.values[name] = rt::trimmed(line.substr(equals + 1));
    }

    for (const Key& key : kKeys) {
        auto it = settings.values.find(key.name);
        if (it == settings.values.end())
            throw Error(where + "missing key " + key.name);
        // The whole value must match, so an empty one fails every pattern here. The extra check
        // runs only after the pattern has passed.
        if (!std::regex_match(it->second, std::regex(key.pattern)) || (key.check && !key.check(it->second)))
            throw Error(where + "key " + key.name + " must be " + key.form);
        settings.*key.field = it->second;
    }
    return settings;
}

} // namespace platform
