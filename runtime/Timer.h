#pragma once

#include <functional>

namespace rt {

class Clock;

// A timer that fires every period milliseconds, for a number of ticks or without end (0).
// It stops when it is destroyed, so an owner's timers never outlive it, and when its clock
// ends first it stops there and stays harmless.
class Timer {
public:
    explicit Timer(double periodMs, int repeatCount = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start();
    void stop();
    // Stops and sets the tick count back to 0.
    void reset();
    [[nodiscard]] bool running() const { return clock_ != nullptr; }
    [[nodiscard]] double period() const { return period_; }
    [[nodiscard]] int currentCount() const { return count_; }

    // Runs at each tick.
    std::function<void()> onTick;

    // Called by the clock when the timer is due.
    void fire();

private:
    friend class Clock;
    void clockGone();
    double period_;
    int repeatCount_;
    int count_ = 0;
    Clock* clock_ = nullptr;
};

} // namespace rt
