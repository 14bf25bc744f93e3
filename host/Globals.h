#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/ScreenId.h"
#include "model/AgendaItem.h"
#include "model/DetailEntry.h"
#include "model/HallEntry.h"
#include "model/ProgrammeRecord.h"
#include "model/SessionEntry.h"
#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"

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

    // Every shared field, one line each: its type, its name and its value at the start of a
    // run. The declarations below, their definitions and reset() are all made from this list.
#define CONF_GLOBALS_FIELDS(FIELD)                                                                                     \
    /* Start-up documents (the splash). */                                                                             \
    FIELD(std::optional<std::vector<platform::XmlElement>>, HOTEL_XMLLIST, {})                                         \
    FIELD(std::optional<std::vector<platform::XmlElement>>, NOTIFICATION_XMLLIST, {})                                  \
    /* Programme drill-down. */                                                                                        \
    FIELD(std::optional<std::vector<ProgrammeRecord>>, PROGRAMME_JSON_DATA, {})                                        \
    FIELD(std::optional<std::string>, CDATE, {})                                                                       \
    FIELD(std::optional<std::vector<HallEntry>>, HALL_ARR, {})                                                         \
    FIELD(std::optional<std::string>, HALLTEXT, {})                                                                    \
    FIELD(std::optional<std::string>, PARENT_ID, {})                                                                   \
    FIELD(std::optional<std::vector<SessionEntry>>, SESSION_ARR, {})                                                   \
    FIELD(std::optional<std::string>, TID, {})                                                                         \
    FIELD(std::optional<std::string>, CHAIR_PERSON, {})                                                                \
    FIELD(std::optional<std::vector<DetailEntry>>, DETAILS_ARR, {})                                                    \
    FIELD(std::optional<std::string>, DETAILS, {})                                                                     \
    FIELD(std::optional<std::string>, FULL_TIME, {})                                                                   \
    FIELD(std::optional<std::string>, TITLETEXT, {})                                                                   \
    /* Personal programme. */                                                                                          \
    FIELD(std::optional<platform::XmlDocument>, SESSION_XML, {})                                                       \
    FIELD(std::optional<std::vector<AgendaItem>>, SESSION_XMLLIST, {})                                                 \
    FIELD(std::int32_t, SESSION_COUNT, 0)                                                                              \
    /* What a tap on a personal-programme item leaves for talk details: its date, hall and */                          \
    /* time as its row shows them, and that it was opened from there. */                                               \
    FIELD(std::optional<std::string>, AGENDA_DATE, {})                                                                 \
    FIELD(std::optional<std::string>, AGENDA_HALL, {})                                                                 \
    FIELD(std::optional<std::string>, AGENDA_TIME, {})                                                                 \
    FIELD(ScreenId, DETAILS_FROM, Screens::TALK_LIST)                                                                  \
    /* Notices. */                                                                                                     \
    FIELD(std::optional<std::string>, NOTIFICATION_TITLE, {})                                                          \
    FIELD(std::optional<std::string>, NOTIFICATION_DATE, {})                                                           \
    FIELD(std::optional<std::string>, NOTIFICATION_TIME, {})                                                           \
    /* Web views and the hotel map panel (reset() releases the views first). */                                        \
    FIELD(std::shared_ptr<platform::WebView>, WEBVIEW, {})                                                             \
    FIELD(std::shared_ptr<platform::WebView>, MAP_WEB_VIEW, {})                                                        \
    FIELD(std::shared_ptr<rt::DisplayObject>, IFRAME_MC, {})                                                           \
    /* Push registration. */                                                                                           \
    FIELD(std::string, BACKEND_USER_ID, {})                                                                            \
    /* Settings of the conference web server (configure() sets them). */                                               \
    FIELD(std::string, SERVER_URL, {})                                                                                 \
    FIELD(std::string, IMEI, {})

#define CONF_GLOBALS_DECLARE(type, name, start) static type name;
    CONF_GLOBALS_FIELDS(CONF_GLOBALS_DECLARE)
#undef CONF_GLOBALS_DECLARE

    // The whole settings file, for the screens whose settings are not fields above.
    static const platform::Settings& settings();
    // Takes the settings for this run (before the first screen is built).
    static void configure(const platform::Settings& settings);
    // Every field back to its start value and the store closed (a new run, in tests).
    // Settings stay as configure() left them.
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
