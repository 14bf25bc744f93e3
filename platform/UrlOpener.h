#pragma once

#include <string>
#include <vector>

namespace platform {

// Hands "tel:", "mailto:" and web addresses to the system. In recording mode (the
// automation run, tests) addresses are only kept, in order, and nothing is opened.
// Nothing else ever leaves the app: an address of any other scheme (file:, javascript:,
// data:, one the system might know) is refused with one log line and not kept.
class UrlOpener {
public:
    static void open(const std::string& url);
    // Whether open() hands the address on: http, https, mailto and tel.
    [[nodiscard]] static bool allowed(const std::string& url);
    static void setRecording(bool recording);
    [[nodiscard]] static bool recording();
    [[nodiscard]] static const std::vector<std::string>& opened();
    static void clearOpened();
};

} // namespace platform
