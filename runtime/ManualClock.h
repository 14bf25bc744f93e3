#pragma once

#include <vector>

#include "runtime/Clock.h"

namespace rt {

// A clock that moves only when told: advance(ms) fires every timer due in that span, in
// time order, each at its own moment. Installs itself as the current clock while it lives.
class ManualClock : public Clock {
public:
    explicit ManualClock(double wallTimeMs = 0);
    ~ManualClock() override;

    [[nodiscard]] double now() const override { return now_; }
    [[nodiscard]] double wallTime() const override { return wallBase_ + now_; }
    void advance(double ms);
    // Sets the wall clock (as a user or the network may); monotonic time is not touched.
    void setWallTime(double ms) { wallBase_ = ms - now_; }

protected:
    void schedule(Timer& timer) override;
    void unschedule(Timer& timer) override;

private:
    struct Entry {
        Timer* timer;
        double due;
        long order;
    };
    std::vector<Entry> entries_;
    double now_ = 0;
    double wallBase_;
    long order_ = 0;
};

} // namespace rt
