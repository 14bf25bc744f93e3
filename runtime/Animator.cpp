/*
 * Runs property moves on display objects from one shared timer. moveTo records where a property
 * starts and where it should end, and each tick writes the value due at the current time. The
 * timer runs while moves are pending and is stopped by the first tick that leaves none. Objects
 * are held weakly, so an animation does not keep its object alive.
 */
#include "runtime/Animator.h"

#include <algorithm>

#include "runtime/Clock.h"
#include "runtime/DisplayObject.h"

namespace rt {

Animator& Animator::instance()
{
    static Animator animator;
    return animator;
}

Animator::Animator() = default;

// Must cover the same properties as write. One missing here would start its moves from 0.
double Animator::read(const DisplayObject& object, Property property)
{
    switch (property) {
    case Property::X:
        return object.x();
    case Property::Y:
        return object.y();
    case Property::Alpha:
        return object.alpha();
    case Property::ScaleX:
        return object.scaleX();
    case Property::ScaleY:
        return object.scaleY();
    }
    return 0;
}

void Animator::write(DisplayObject& object, Property property, double value)
{
    switch (property) {
    case Property::X:
        object.setX(value);
        break;
    case Property::Y:
        object.setY(value);
        break;
    case Property::Alpha:
        object.setAlpha(value);
        break;
    case Property::ScaleX:
        object.setScaleX(value);
        break;
    case Property::ScaleY:
        object.setScaleY(value);
        break;
    }
}

void Animator::moveTo(const std::shared_ptr<DisplayObject>& object, Property property, double target, double durationMs,
    Easing easing, std::function<void()> onDone)
{
    if (!object)
        return;
    // The replaced move is dropped without its onDone being called.
    std::erase_if(moves_, [&](const Move& m) { return m.key == object.get() && m.property == property; });
    // The timer is made on first use so that it runs on the clock current at that time.
    if (!timer_ || (!timer_->running() && moves_.empty()))
        timer_ = std::make_unique<Timer>(FRAME_MS);
    // The start is the value the property has now, so a replaced move continues without a jump:
    // one cut off at 75 on its way from 0 to 100 starts the next from 75. An empty easing falls
    // back to easeOut.
    moves_.push_back({ object, object.get(), property, read(*object, property), target, Clock::current().now(),
        durationMs, easing ? std::move(easing) : Easing(easeOut), std::move(onDone) });
    if (!timer_->running()) {
        timer_->onTick = [this] { tick(); };
        timer_->start();
    }
}

// Drops the moves of all the object's properties. The values stay where the last tick put them,
// and onDone is not called.
void Animator::stop(const DisplayObject* object)
{
    std::erase_if(moves_, [&](const Move& m) { return m.key == object; });
}

bool Animator::animating(const DisplayObject* object) const
{
    return std::any_of(moves_.begin(), moves_.end(), [&](const Move& m) { return m.key == object; });
}

void Animator::tick()
{
    const double now = Clock::current().now();
    std::vector<std::function<void()>> finished;
    // Works on a copy with the list emptied; unfinished moves are put back one by one.
    auto moves = moves_;
    moves_.clear();
    for (auto& m : moves) {
        auto object = m.object.lock();
        if (!object)
            continue;
        // A duration of zero or less counts as finished, which also avoids dividing by zero. For 0
        // to 100 over 200 ms, 100 ms in, t is 0.5, easeOut gives 0.75 and the value is 75.
        double t = m.duration <= 0 ? 1 : std::clamp((now - m.start) / m.duration, 0.0, 1.0);
        // The last step writes the target itself, so it is reached exactly whatever the easing
        // returns.
        write(*object, m.property, t >= 1 ? m.to : m.from + (m.to - m.from) * m.easing(t));
        if (t >= 1) {
            if (m.onDone)
                finished.push_back(m.onDone);
        } else {
            moves_.push_back(std::move(m));
        }
    }
    if (moves_.empty() && timer_)
        timer_->stop();
    // Called after the loop, so that a callback can start or stop moves without disturbing it, and
    // animating no longer counts the finished move.
    for (auto& done : finished)
        done();
}

} // namespace rt
