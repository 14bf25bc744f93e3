/*
 * Holds the state shared between screens and the helpers around it. The header's field list is
 * expanded here into the static definitions and again into the assignments of reset(), so a new
 * field needs no edit in this code. Settings and store sit behind function-local statics, and both
 * HTTP helpers send their failures to one handler that writes a log line.
 */
#include "host/Globals.h"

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

platform::Settings& settingsStore()
{
    static platform::Settings settings;
    return settings;
}

// Returns the holder itself, not the store, so that reset() can empty it and shareObject() can
// fill it again.
std::unique_ptr<platform::KeyValueStore>& storeHolder()
{
    static std::unique_ptr<platform::KeyValueStore> store;
    return store;
}
} // namespace

#define CONF_GLOBALS_DEFINE(type, name, start) type Globals::name = start;
CONF_GLOBALS_FIELDS(CONF_GLOBALS_DEFINE)
#undef CONF_GLOBALS_DEFINE

const platform::Settings& Globals::settings() { return settingsStore(); }

void Globals::configure(const platform::Settings& settings)
{
    settingsStore() = settings;
    SERVER_URL = settings.serverUrl;
    IMEI = settings.imei;
}

void Globals::reset()
{
    // Released before the loop of assignments below, which would otherwise drop the pointers
    // without clearViewport() and dispose().
    releaseWebView(WEBVIEW);
    releaseWebView(MAP_WEB_VIEW);
#define CONF_GLOBALS_RESET(type, name, start) name = start;
    CONF_GLOBALS_FIELDS(CONF_GLOBALS_RESET)
#undef CONF_GLOBALS_RESET
    // The settings outlive a reset: a test configures once and may start several runs.
    SERVER_URL = settingsStore().serverUrl;
    IMEI = settingsStore().imei;
    // The next shareObject() call opens a new store.
    storeHolder().reset();
}

void Globals::getData(const std::string& address, DataHandler handler)
{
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
    if (!store)
        store = std::make_unique<platform::KeyValueStore>(STORE_NAME);
    return *store;
}

void Globals::saveRegisterID(const std::string& id) { shareObject().set(REGISTERED_ID, id); }

std::optional<std::string> Globals::getRegisterID() { return shareObject().get(REGISTERED_ID); }

std::string Globals::currentTime()
{
    // The clock's value is divided down to whole seconds, so 1999 becomes 1.
    std::time_t seconds = static_cast<std::time_t>(rt::Clock::current().wallTime() / 1000);
    std::tm local {};
    localtime_r(&seconds, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

void Globals::releaseWebView(std::shared_ptr<platform::WebView>& field)
{
    // An empty field is accepted, so callers may release without checking and may do so twice. The
    // field comes by reference because the last step has to clear the caller's own pointer.
    if (!field)
        return;
    field->clearViewport();
    field->dispose();
    field.reset();
}
