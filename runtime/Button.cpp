/*
 * Tracks whether a button is held down and invalidates it when that changes. A press starts the
 * state; pointer up or leave on the stage, or removal from the stage, ends it.
 */
#include "runtime/Button.h"

#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"

namespace rt {

Button::Button()
{
    setMouseChildren(false);
    addEventListener(PointerEvent::DOWN, [this](Event&) { setPressed(true); });
    addEventListener(Event::REMOVED_FROM_STAGE, [this](Event&) { setPressed(false); });
}

void Button::setPressed(bool pressed)
{
    // Repeated reports of the same state stop here, so a second press adds no further stage
    // listeners.
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    invalidate();
    // A release counts wherever it happens, so the stage watches for it while pressed.
    if (pressed) {
        Stage* stage = this->stage();
        if (!stage)
            return;
        auto release = [this](Event&) { setPressed(false); };
        releaseUp_ = stage->listen(PointerEvent::UP, release);
        releaseLeave_ = stage->listen(PointerEvent::LEAVE, release);
    } else {
        releaseUp_.reset();
        releaseLeave_.reset();
    }
}

} // namespace rt
