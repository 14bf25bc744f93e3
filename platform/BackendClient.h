#pragma once

#include <memory>
#include <string>

#include "platform/BackendCallback.h"

namespace platform {

// Client of the hosted mobile backend. Every request carries the API key and an
// HMAC-SHA256 signature made with the secret key; the secret itself never leaves the
// process and is never logged.
//
// Signature: lowercase hex of
// HMAC-SHA256(secret, METHOD "\n" PATH "\n" TIMESTAMP "\n" NONCE "\n" BODY), PATH being the
// URL's path and query, sent in the headers X-Api-Key, X-Timestamp (Unix seconds), X-Nonce
// (a random value new for each request, which the server accepts only once) and X-Signature.
class BackendClient {
public:
    // baseUrl ends in "/"; requests go to paths under it.
    BackendClient(std::string baseUrl, std::string apiKey, std::string secretKey);
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    void setCurrentUser(const std::string& userName) { user_ = userName; }
    [[nodiscard]] const std::string& currentUser() const { return user_; }
    // While on (the default), each request and answer gives one development-log line.
    void setDebugLog(bool on) { debug_ = on; }
    [[nodiscard]] bool debugLog() const { return debug_; }

    // Stores the device token for the user. Returns at once; the callback is called
    // exactly once, later: onSuccess with the stored record, onException with the error.
    void storeDeviceToken(const std::string& userName, const std::string& token, const std::string& deviceType,
        std::unique_ptr<BackendCallback> callback);

    // The signature of one request, as the server checks it.
    [[nodiscard]] static std::string sign(const std::string& secretKey, const std::string& method,
        const std::string& pathAndQuery, const std::string& timestamp, const std::string& nonce,
        const std::string& body);
    // A new one-time value: 128 random bits in hexadecimal.
    [[nodiscard]] static std::string newNonce();

private:
    std::string baseUrl_;
    std::string apiKey_;
    std::string secretKey_;
    std::string user_;
    bool debug_ = true;
};

} // namespace platform
