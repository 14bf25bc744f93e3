#include "runtime/Button.h"

#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"

namespace rt {

Button::Button()
{
    setMouseChildren(false);
    addEventListener(
        PointerEvent::DOWN, [this](Event&) { setPressed(true); }, this);
    addEventListener(
        Event::REMOVED_FROM_STAGE, [this](Event&) { setPressed(false); }, this);
}

Button::~Button()
{
    if (auto stage = pressStage_.lock()) {
        stage->removeEventListeners(PointerEvent::UP, this);
        stage->removeEventListeners(PointerEvent::LEAVE, this);
    }
}

void Button::setPressed(bool pressed)
{
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    invalidate();
    // A release counts wherever it happens, so the stage watches for it while pressed.
    if (pressed) {
        Stage* stage = this->stage();
        if (!stage)
            return;
        pressStage_ = std::static_pointer_cast<Stage>(stage->shared_from_this());
        auto release = [this](Event&) { setPressed(false); };
        stage->addEventListener(PointerEvent::UP, release, this);
        stage->addEventListener(PointerEvent::LEAVE, release, this);
    } else if (auto stage = pressStage_.lock()) {
        stage->removeEventListeners(PointerEvent::UP, this);
        stage->removeEventListeners(PointerEvent::LEAVE, this);
        pressStage_.reset();
    }
}

} // namespace rt
