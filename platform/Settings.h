#pragma once

#include <map>
#include <stdexcept>
#include <string>

namespace platform {

// The app's settings, from an INI file. Every key is required; a missing or malformed file
// or value is an error whose one-line message names the file and the key (or line).
class Settings {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Throws Settings::Error.
    [[nodiscard]] static Settings load(const std::string& path);
    // The shipped defaults: <assets>/config/app.ini.
    [[nodiscard]] static std::string defaultPath();

    std::string serverUrl; // server/url, ends in "/"
    std::string feedUrl; // programme/feed_url
    std::string siteRootUrl; // site/root_url
    std::string imei; // device/imei, 15 digits
    std::string countdownDate; // countdown/date, YYYY-MM-DD
    std::string backendUrl; // backend/url, ends in "/"
    std::string apiKey; // backend/api_key
    std::string secretKey; // backend/secret_key: never log it
    std::string userPrefix; // backend/user_prefix
    std::string pushUrl; // push/url, ends in "/"
    std::string pushSender; // push/sender, decimal digits

    // Every "section/key" of the file as read, for keys beyond the ones above.
    std::map<std::string, std::string> values;
};

} // namespace platform
