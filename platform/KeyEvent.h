#pragma once

#include <string>

namespace platform {

// One key press as the key-down handlers see it. "back" is the hardware back key.
class KeyEvent {
public:
    explicit KeyEvent(std::string key)
        : key_(std::move(key))
    {
    }
    [[nodiscard]] const std::string& key() const { return key_; }
    // Suppresses the key's default action (for "back" on this desktop: exiting the app).
    void preventDefault() { prevented_ = true; }
    [[nodiscard]] bool isDefaultPrevented() const { return prevented_; }

private:
    std::string key_;
    bool prevented_ = false;
};

} // namespace platform
