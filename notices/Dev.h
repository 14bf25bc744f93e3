#pragma once

#include <memory>
#include <string>

namespace platform {
class BackendClient;
class PushExtension;
} // namespace platform

// The push start-up, made once when the app starts and kept for the whole run, beside the
// screen host and independent of its splash. It sets the app-wide scaling and background
// execution, opens the push extension, initialises the backend client and registers the device
// unless the local store says it has registered before. Each registration the extension
// reports is stored locally and sent to the backend as this run's device token.
class Dev {
public:
    Dev();
    ~Dev();
    Dev(const Dev&) = delete;
    Dev& operator=(const Dev&) = delete;

    // Initialises the backend client, names this run's backend user and switches the
    // client's debug log off.
    void intializeApi();
    // Handles one registration report of the push extension.
    void onRegistered(const std::string& registrationId);

    [[nodiscard]] platform::PushExtension& pushExtension() const { return *push_; }
    [[nodiscard]] platform::BackendClient& backend() const { return *backend_; }

private:
    // Asks for the last message when an id is stored (the empty one too), else registers.
    void getRegisterID();

    std::unique_ptr<platform::PushExtension> push_;
    std::unique_ptr<platform::BackendClient> backend_;
};
