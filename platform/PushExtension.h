#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// The push-messaging extension. It registers the device with the push endpoint over HTTP
// and reports the registration id it is given; it can also fetch the last message.
//
// Endpoint (pushUrl ends in "/"): POST pushUrl + "register" with the form field "sender"
// answers {"registrationId": "..."}; GET pushUrl + "last-message" answers {"message": ...}.
class PushExtension {
public:
    using RegisteredHandler = std::function<void(const std::string& registrationId)>;
    using MessageHandler = std::function<void(const std::string& message)>;

    explicit PushExtension(std::string pushUrl);
    ~PushExtension();
    PushExtension(const PushExtension&) = delete;
    PushExtension& operator=(const PushExtension&) = delete;

    // From now on reports are delivered (a closed extension drops them).
    void open();
    [[nodiscard]] bool isOpen() const { return open_; }
    // Each registration report, possibly more than once in a run.
    void onRegistered(RegisteredHandler handler) { registered_ = std::move(handler); }
    void onMessage(MessageHandler handler) { message_ = std::move(handler); }

    // The ids the push service hands out are a few hundred visible characters. Anything else
    // (empty, megabytes, control characters that could begin a log line of their own) is
    // refused with a log line and never reported.
    static constexpr std::size_t MAX_REGISTRATION_ID = 1024;
    [[nodiscard]] static bool isRegistrationId(const std::string& id);

    // Asks the push service to register this device for the sender project number.
    void registerDevice(const std::string& senderId);
    // Asks for the last message; its answer goes to the message handler, if any.
    void fetchLastMessage();

private:
    std::string pushUrl_;
    bool open_ = false;
    RegisteredHandler registered_;
    MessageHandler message_;
    std::shared_ptr<bool> alive_;
};

} // namespace platform
