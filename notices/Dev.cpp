#include "notices/Dev.h"

#include "host/Globals.h"
#include "notices/AppConstants.h"
#include "notices/BackendLogCallback.h"
#include "platform/Application.h"
#include "platform/BackendClient.h"
#include "platform/PushExtension.h"
#include "platform/Settings.h"
#include "runtime/Log.h"

namespace {
const char* const DEVICE_TYPE = "ANDROID";
}

Dev::Dev()
{
    auto& application = platform::Application::instance();
    application.setScaleMode(platform::Application::ScaleMode::ExactFit);
    application.setBackgroundExecution(true);
    push_ = std::make_unique<platform::PushExtension>(Globals::settings().pushUrl);
    push_->open();
    // The extension lives exactly as long as this object and drops its reports once gone.
    push_->onRegistered([this](const std::string& id) { onRegistered(id); });
    intializeApi();
    getRegisterID();
}

Dev::~Dev() = default;

void Dev::intializeApi()
{
    backend_ = std::make_unique<platform::BackendClient>(
        Globals::settings().backendUrl, AppConstants::ApiKey(), AppConstants::SecretKey());
    // A new user name at every start: the prefix and the time of day.
    Globals::BACKEND_USER_ID = AppConstants::UserId() + Globals::currentTime();
    backend_->setCurrentUser(Globals::BACKEND_USER_ID);
    backend_->setDebugLog(false);
}

void Dev::getRegisterID()
{
    if (Globals::getRegisterID())
        push_->fetchLastMessage();
    else
        push_->registerDevice(AppConstants::ProjectNo());
}

void Dev::onRegistered(const std::string& registrationId)
{
    rt::Log::write("Registered with registration id: " + registrationId);
    // Stored before the request, so that a failed request is not repeated at later starts.
    Globals::saveRegisterID(registrationId);
    backend_->storeDeviceToken(
        backend_->currentUser(), registrationId, DEVICE_TYPE, std::make_unique<BackendLogCallback>());
}
