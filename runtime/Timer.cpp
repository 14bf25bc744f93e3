/*
 * Counts the ticks a clock delivers and passes them to a handler, staying attached to that clock
 * between start and stop.
 */
#include "runtime/Timer.h"

#include "runtime/Clock.h"

namespace rt {

Timer::Timer(double periodMs, int repeatCount)
    : period_(periodMs)
    , repeatCount_(repeatCount)
{
}

Timer::~Timer() { stop(); }

void Timer::start()
{
    if (clock_)
        return;
    clock_ = &Clock::current();
    clock_->attach(*this);
}

void Timer::stop()
{
    if (!clock_)
        return;
    Clock* clock = clock_;
    clock_ = nullptr;
    clock->detach(*this);
}

void Timer::clockGone() { clock_ = nullptr; }

void Timer::reset()
{
    stop();
    count_ = 0;
}

void Timer::fire()
{
    if (!clock_)
        return;
    ++count_;
    // Stopping comes before the handler, so the handler may restart the timer. With repeatCount_
    // 3, the third tick detaches and then still runs onTick.
    if (repeatCount_ > 0 && count_ >= repeatCount_)
        stop();
    if (onTick) {
        // The handler may destroy the timer's owner: run a copy.
        auto handler = onTick;
        handler();
    }
}

} // namespace rt
