#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"
#include "programme/DetailEntry.h"
#include "programme/HallEntry.h"
#include "programme/ProgrammeRecord.h"
#include "programme/SessionEntry.h"

namespace platform {
class KeyValueStore;
class Settings;
class WebView;
} // namespace platform
namespace rt {
class DisplayObject;
}

// Everything that outlives a screen: what one screen leaves for the next, the settings
// of the conference server, the HTTP helpers, the local store and the clock text.
// Never instantiated. Absent values are empty optionals.
class Globals {
public:
    Globals() = delete;

    // Start-up documents (the splash).
    static std::optional<std::vector<platform::XmlElement>> HOTEL_XMLLIST;
    static std::optional<std::vector<platform::XmlElement>> NOTIFICATION_XMLLIST;

    // Programme drill-down.
    static std::optional<std::vector<ProgrammeRecord>> PROGRAMME_JSON_DATA;
    static std::optional<std::string> CDATE;
    static std::optional<std::vector<HallEntry>> HALL_ARR;
    static std::optional<std::string> HALLTEXT;
    static std::optional<std::string> PARENT_ID;
    static std::optional<std::vector<SessionEntry>> SESSION_ARR;
    static std::optional<std::string> TID;
    static std::optional<std::string> CHAIR_PERSON;
    static std::optional<std::vector<DetailEntry>> DETAILS_ARR;
    static std::optional<std::string> DETAILS;
    static std::optional<std::string> FULL_TIME;
    static std::optional<std::string> TITLETEXT;

    // Personal programme.
    static std::optional<platform::XmlDocument> SESSION_XML;
    static std::optional<std::vector<platform::XmlElement>> SESSION_XMLLIST;
    static std::int32_t SESSION_COUNT;

    // Notices.
    static std::optional<std::string> NOTIFICATION_TITLE;
    static std::optional<std::string> NOTIFICATION_DATE;
    static std::optional<std::string> NOTIFICATION_TIME;

    // Web views and the hotel map panel.
    static std::shared_ptr<platform::WebView> WEBVIEW;
    static std::shared_ptr<platform::WebView> MAP_WEB_VIEW;
    static std::shared_ptr<rt::DisplayObject> IFRAME_MC;

    // Push registration.
    static std::string BACKEND_USER_ID;

    // Settings of the conference web server.
    static std::string SERVER_URL;
    static std::string IMEI;

    // The whole settings file, for the screens whose settings are not fields above.
    static const platform::Settings& settings();
    // Takes the settings for this run (before the first screen is built).
    static void configure(const platform::Settings& settings);
    // Every field back to its start value and the store closed (a new run, in tests).
    static void reset();

    using DataHandler = std::function<void(const std::string& text)>;
    using FormField = std::pair<std::string, std::string>;
    // GET of an absolute URL or of a shipped file's relative name.
    static void getData(const std::string& address, DataHandler handler);
    // POST of a URL-encoded form; every value is sent as text.
    static void sendData(const std::string& url, const std::vector<FormField>& fields, DataHandler handler);

    static void saveRegisterID(const std::string& id);
    [[nodiscard]] static std::optional<std::string> getRegisterID();
    // The local time as "HH:MM:SS".
    [[nodiscard]] static std::string currentTime();

    // Releases a web view held in a field: view area none, dispose, clear the field.
    static void releaseWebView(std::shared_ptr<platform::WebView>& field);

    // The local store "pellora", opened on first use and held for the run.
    static platform::KeyValueStore& shareObject();

private:
    static void loaderIOErrorHandler(const std::string& description);
};
