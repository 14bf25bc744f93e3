/*
 * Timers sit in an unsorted list; advance() repeatedly fires the one with the earliest due time,
 * ties going to the lower order number.
 */
#include "runtime/ManualClock.h"

#include <algorithm>

#include "runtime/Timer.h"

namespace rt {

ManualClock::ManualClock(double wallTimeMs)
    : wallBase_(wallTimeMs)
{
    Clock::install(this);
}

ManualClock::~ManualClock()
{
    // Timers still scheduled here are let go by the base clock.
    if (&Clock::current() == this)
        Clock::install(nullptr);
}

void ManualClock::schedule(Timer& timer) { entries_.push_back({ &timer, now_ + timer.period(), order_++ }); }

void ManualClock::unschedule(Timer& timer)
{
    std::erase_if(entries_, [&](const Entry& e) { return e.timer == &timer; });
}

void ManualClock::advance(double ms)
{
    const double target = now_ + ms;
    for (;;) {
        auto next = std::min_element(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.due < b.due || (a.due == b.due && a.order < b.order); });
        if (next == entries_.end() || next->due > target + 1e-9)
            break;
        now_ = std::max(now_, next->due);
        Timer* timer = next->timer;
        // Rescheduled before firing, because the callback may change the list and invalidate next.
        // With period 40, advance(100) from 0 fires at 40 and 80 and leaves 120 due. The minimum
        // step keeps a zero period from looping forever.
        next->due += std::max(timer->period(), 1e-3);
        next->order = order_++;
        timer->fire();
    }
    now_ = target;
}

} // namespace rt
