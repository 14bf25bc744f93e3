#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/Timer.h"

namespace rt {

class DisplayObject;

// Moves a property of a display object to a value over a time, on the current clock.
// A new move of the same property of the same object replaces the running one.
class Animator {
public:
    enum class Property { X, Y, Alpha, ScaleX, ScaleY };
    using Easing = std::function<double(double)>; // progress 0..1 -> eased 0..1

    // The default easing: starts fast and slows down towards the end (quadratic ease-out).
    static double easeOut(double t) { return t * (2 - t); }
    static double linear(double t) { return t; }

    static Animator& instance();

    void moveTo(const std::shared_ptr<DisplayObject>& object, Property property, double target, double durationMs,
        Easing easing = easeOut, std::function<void()> onDone = {});
    void stop(const DisplayObject* object);
    [[nodiscard]] bool animating(const DisplayObject* object) const;
    [[nodiscard]] int runningCount() const { return static_cast<int>(moves_.size()); }

    // The frame period of the animation, in milliseconds.
    static constexpr double FRAME_MS = 10;

private:
    Animator();
    struct Move {
        std::weak_ptr<DisplayObject> object;
        const DisplayObject* key;
        Property property;
        double from, to, start, duration;
        Easing easing;
        std::function<void()> onDone;
    };
    void tick();
    static double read(const DisplayObject& object, Property property);
    static void write(DisplayObject& object, Property property, double value);
    std::vector<Move> moves_;
    std::unique_ptr<Timer> timer_;
};

} // namespace rt
