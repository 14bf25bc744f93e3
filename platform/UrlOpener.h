#pragma once

#include <string>
#include <vector>

namespace platform {

// Hands "tel:", "mailto:" and web addresses to the system. In recording mode (the
// automation run, tests) addresses are only kept, in order, and nothing is opened.
class UrlOpener {
public:
    static void open(const std::string& url);
    static void setRecording(bool recording);
    [[nodiscard]] static bool recording();
    [[nodiscard]] static const std::vector<std::string>& opened();
    static void clearOpened();
};

} // namespace platform
