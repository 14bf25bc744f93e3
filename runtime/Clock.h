#pragma once

#include <unordered_set>

namespace rt {

class Timer;

// The one seam for time. Timers and the animator run on the current clock: Qt's event
// loop in the app, a clock the test advances by hand in tests.
class Clock {
public:
    Clock() = default;
    // Timers still running on the clock are let go: they stop and never call it again.
    virtual ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // Monotonic milliseconds.
    [[nodiscard]] virtual double now() const = 0;
    // Wall-clock time, milliseconds since the epoch (local time is derived from it).
    [[nodiscard]] virtual double wallTime() const = 0;

    // The current clock (Qt's unless a test installed another).
    static Clock& current();
    // Installs a clock; nullptr goes back to Qt's. Timers already running stay on theirs.
    static void install(Clock* clock);

protected:
    friend class Timer;
    virtual void schedule(Timer& timer) = 0;
    virtual void unschedule(Timer& timer) = 0;

private:
    void attach(Timer& timer);
    void detach(Timer& timer);
    std::unordered_set<Timer*> timers_;
};

} // namespace rt
