#include "platform/PushExtension.h"

#include "platform/Http.h"
#include "platform/JsonValue.h"
#include "platform/LogExcerpt.h"
#include "runtime/Log.h"

namespace platform {

PushExtension::PushExtension(std::string pushUrl)
    : pushUrl_(std::move(pushUrl))
    , alive_(std::make_shared<bool>(true))
{
}

// Answers still in flight find the extension gone and are dropped.
PushExtension::~PushExtension() { *alive_ = false; }

void PushExtension::open() { open_ = true; }

bool PushExtension::isRegistrationId(const std::string& id)
{
    if (id.empty() || id.size() > MAX_REGISTRATION_ID)
        return false;
    for (unsigned char c : id)
        if (c <= ' ' || c >= 0x7F)
            return false;
    return true;
}

void PushExtension::registerDevice(const std::string& senderId)
{
    std::weak_ptr<bool> alive = alive_;
    Http::send("POST", pushUrl_ + "register", { { "Content-Type", "application/x-www-form-urlencoded" } },
        Http::encodeForm({ { "sender", senderId } }), [this, alive](const Http::Response& r) {
            auto guard = alive.lock();
            if (!guard || !*guard)
                return;
            const auto json = r.ioError ? std::nullopt : JsonValue::parse(r.body);
            const auto id = json ? json->fieldText("registrationId") : std::nullopt;
            if (r.status != 200 || !id) {
                rt::Log::write("PushExtension: registration failed: "
                    + (r.ioError ? r.error : std::to_string(r.status) + " " + logExcerpt(r.body)));
                return;
            }
            if (!isRegistrationId(*id)) {
                rt::Log::write("PushExtension: registration failed: the id given is not 1 to "
                    + std::to_string(MAX_REGISTRATION_ID) + " visible characters (" + std::to_string(id->size())
                    + " bytes)");
                return;
            }
            if (open_ && registered_)
                registered_(*id);
        });
}

// Failures and a null or absent message end silently here, unlike in registerDevice.
void PushExtension::fetchLastMessage()
{
    std::weak_ptr<bool> alive = alive_;
    Http::send("GET", pushUrl_ + "last-message", {}, {}, [this, alive](const Http::Response& r) {
        auto guard = alive.lock();
        if (!guard || !*guard || r.ioError || r.status != 200)
            return;
        const auto json = JsonValue::parse(r.body);
        const auto message = json ? json->member("message") : std::nullopt;
        if (open_ && message_ && message && !message->isNull())
            message_(message->isString() ? message->text() : message->toJson());
    });
}

} // namespace platform
