/*
 * Holds the state that screens hand to one another in static fields, and wraps the HTTP calls, the
 * local store and the clock text around it. configure() fills the settings and the fields copied
 * from them, so it has to run before anything reads them. The fields are plain shared variables
 * without locking, and whoever writes one leaves it set for the next reader until it is
 * overwritten or reset() runs.
 */
#include "app/Globals.h"

#include <ctime>

#include "platform/Http.h"
#include "platform/KeyValueStore.h"
#include "platform/Settings.h"
#include "platform/WebView.h"
#include "runtime/Clock.h"
#include "runtime/DisplayObject.h"
#include "runtime/Log.h"

namespace {
const char* const STORE_NAME = "pellora";
const char* const REGISTERED_ID = "registeredID";

// A function-local static is built on first call, so it is ready even if another file's static
// initialiser asks for it.
platform::Settings& settingsStore()
{
    static platform::Settings settings;
    return settings;
}

// Hands out the pointer itself by reference, so that shareObject() can fill it and reset() can
// empty it.
std::unique_ptr<platform::KeyValueStore>& storeHolder()
{
    static std::unique_ptr<platform::KeyValueStore> store;
    return store;
}
} // namespace

std::optional<std::vector<platform::XmlElement>> Globals::HOTEL_XMLLIST;
std::optional<std::vector<platform::XmlElement>> Globals::NOTIFICATION_XMLLIST;
std::optional<std::vector<ProgrammeRecord>> Globals::PROGRAMME_JSON_DATA;
std::optional<std::string> Globals::CDATE;
std::optional<std::vector<HallEntry>> Globals::HALL_ARR;
std::optional<std::string> Globals::HALLTEXT;
std::optional<std::string> Globals::PARENT_ID;
std::optional<std::vector<SessionEntry>> Globals::SESSION_ARR;
std::optional<std::string> Globals::TID;
std::optional<std::string> Globals::CHAIR_PERSON;
std::optional<std::vector<DetailEntry>> Globals::DETAILS_ARR;
std::optional<std::string> Globals::DETAILS;
std::optional<std::string> Globals::FULL_TIME;
std::optional<std::string> Globals::TITLETEXT;
std::optional<platform::XmlDocument> Globals::SESSION_XML;
std::optional<std::vector<platform::XmlElement>> Globals::SESSION_XMLLIST;
std::int32_t Globals::SESSION_COUNT = 0;
std::optional<std::string> Globals::NOTIFICATION_TITLE;
std::optional<std::string> Globals::NOTIFICATION_DATE;
std::optional<std::string> Globals::NOTIFICATION_TIME;
std::shared_ptr<platform::WebView> Globals::WEBVIEW;
std::shared_ptr<platform::WebView> Globals::MAP_WEB_VIEW;
std::shared_ptr<rt::DisplayObject> Globals::IFRAME_MC;
std::string Globals::BACKEND_USER_ID;
std::string Globals::SERVER_URL;
std::string Globals::IMEI;

const platform::Settings& Globals::settings() { return settingsStore(); }

// SERVER_URL and IMEI are copies taken here; a later change to the settings reaches them only
// through another call.
void Globals::configure(const platform::Settings& settings)
{
    settingsStore() = settings;
    SERVER_URL = settings.serverUrl;
    IMEI = settings.imei;
}

// The settings, SERVER_URL and IMEI keep what configure() gave them. Web views are disposed of,
// not merely dropped, and the next shareObject() call opens the store again.
void Globals::reset()
{
    HOTEL_XMLLIST.reset();
    NOTIFICATION_XMLLIST.reset();
    PROGRAMME_JSON_DATA.reset();
    CDATE.reset();
    HALL_ARR.reset();
    HALLTEXT.reset();
    PARENT_ID.reset();
    SESSION_ARR.reset();
    TID.reset();
    CHAIR_PERSON.reset();
    DETAILS_ARR.reset();
    DETAILS.reset();
    FULL_TIME.reset();
    TITLETEXT.reset();
    SESSION_XML.reset();
    SESSION_XMLLIST.reset();
    SESSION_COUNT = 0;
    NOTIFICATION_TITLE.reset();
    NOTIFICATION_DATE.reset();
    NOTIFICATION_TIME.reset();
    if (WEBVIEW)
        releaseWebView(WEBVIEW);
    if (MAP_WEB_VIEW)
        releaseWebView(MAP_WEB_VIEW);
    IFRAME_MC.reset();
    BACKEND_USER_ID.clear();
    storeHolder().reset();
}

void Globals::getData(const std::string& address, DataHandler handler)
{
    // A failure that Http reports goes to the log, not to the caller's handler, so a caller that
    // must react to it needs a path of its own.
    platform::Http::get(address, std::move(handler), &Globals::loaderIOErrorHandler);
}

void Globals::sendData(const std::string& url, const std::vector<FormField>& fields, DataHandler handler)
{
    platform::Http::post(url, fields, std::move(handler), &Globals::loaderIOErrorHandler);
}

void Globals::loaderIOErrorHandler(const std::string& description) { rt::Log::write("ioErrorHandler: " + description); }

platform::KeyValueStore& Globals::shareObject()
{
    auto& store = storeHolder();
    // The returned reference is valid until reset() destroys the store, so callers should not keep
    // it.
    if (!store)
        store = std::make_unique<platform::KeyValueStore>(STORE_NAME);
    return *store;
}

void Globals::saveRegisterID(const std::string& id) { shareObject().set(REGISTERED_ID, id); }

std::optional<std::string> Globals::getRegisterID() { return shareObject().get(REGISTERED_ID); }

std::string Globals::currentTime()
{
    // The clock counts milliseconds and time_t seconds; the cast drops the fraction, so the text
    // never runs ahead of the clock.
    std::time_t seconds = static_cast<std::time_t>(rt::Clock::current().wallTime() / 1000);
    std::tm local {};
    localtime_r(&seconds, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// Takes the field by reference because clearing it is part of the job: the back key handler tests
// the field to see whether a view is still open. An empty field is left alone, so callers need not
// check first.
void Globals::releaseWebView(std::shared_ptr<platform::WebView>& field)
{
    if (!field)
        return;
    field->clearViewport();
    field->dispose();
    field.reset();
}
