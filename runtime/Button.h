#pragma once

#include "runtime/Container.h"
#include "runtime/ListenerHandle.h"

namespace rt {

// A container whose children are its look. Pointer events land on the button itself, never
// on its children, and it looks pressed (slightly darker) from a press on it until the
// pointer is released anywhere or leaves the screen.
class Button : public Container {
public:
    Button();

    [[nodiscard]] bool pressed() const { return pressed_; }
    // How much darker the pressed look is, 0 to 1.
    static constexpr double PRESSED_DARKEN = 0.2;

private:
    void setPressed(bool pressed);
    bool pressed_ = false;
    // The stage watches for the release while the button is pressed.
    ListenerHandle releaseUp_;
    ListenerHandle releaseLeave_;
};

} // namespace rt
