#pragma once

#include "runtime/Event.h"
#include "runtime/Geometry.h"

namespace rt {

// Press, move, release and tap. They go first to the deepest object under the pointer,
// then to each of its containers in turn.
class PointerEvent : public Event {
public:
    static constexpr const char* DOWN = "pointerDown";
    static constexpr const char* MOVE = "pointerMove";
    static constexpr const char* UP = "pointerUp";
    // A press and a release on the same object.
    static constexpr const char* TAP = "tap";
    // The pointer left the screen; sent to the stage only.
    static constexpr const char* LEAVE = "pointerLeave";

    PointerEvent(std::string type, Point stagePoint, bool bubbles = true)
        : Event(std::move(type), bubbles, false)
        , stagePoint_(stagePoint)
    {
    }

    [[nodiscard]] Point stagePoint() const { return stagePoint_; }

private:
    Point stagePoint_;
};

} // namespace rt
