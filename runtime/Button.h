#pragma once

#include <memory>

#include "runtime/Container.h"

namespace rt {

class Stage;

// A container whose children are its look. Pointer events land on the button itself, never
// on its children, and it looks pressed (slightly darker) from a press on it until the
// pointer is released anywhere or leaves the screen.
class Button : public Container {
public:
    Button();
    ~Button() override;

    [[nodiscard]] bool pressed() const { return pressed_; }
    // How much darker the pressed look is, 0 to 1.
    static constexpr double PRESSED_DARKEN = 0.2;

private:
    void setPressed(bool pressed);
    bool pressed_ = false;
    std::weak_ptr<Stage> pressStage_;
};

} // namespace rt
