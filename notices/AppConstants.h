#pragma once

#include <string>

// The four settings that push registration needs, fixed when the app is built: they are read
// from the app's settings file, whose shipped copy holds placeholders and no real keys.
class AppConstants {
public:
    AppConstants() = delete;

    // The hosted backend application's API key (backend/api_key).
    [[nodiscard]] static const std::string& ApiKey();
    // The backend application's secret key (backend/secret_key). The backend client signs its
    // requests with it; it is never logged, shown or sent.
    [[nodiscard]] static const std::string& SecretKey();
    // The push service's sender project number (push/sender).
    [[nodiscard]] static const std::string& ProjectNo();
    // The prefix of the backend user name (backend/user_prefix).
    [[nodiscard]] static const std::string& UserId();
};
