#pragma once

#include <cstdint>
#include <memory>

#include "runtime/EventDispatcher.h"
#include "runtime/Timer.h"

// Turns a target instant of the wall clock into a CountDownEvent::UPDATE every 500 ms, each
// with the time left at that tick. It owns its timer: the ticks end with stop() or with it.
class CountDown : public rt::EventDispatcher {
public:
    static constexpr std::int32_t MILLISECONDS_PER_MINUTE = 1000 * 60;
    static constexpr std::int32_t MILLISECONDS_PER_HOUR = 1000 * 60 * 60;
    static constexpr std::int32_t MILLISECONDS_PER_DAY = 1000 * 60 * 60 * 24;
    static constexpr double TICK_MS = 500;

    CountDown() = default;
    ~CountDown() override;

    // Milliseconds since the epoch on the wall clock. The first update follows the first tick.
    void init(double targetDate);
    void stop();
    [[nodiscard]] bool running() const { return timer_ && timer_->running(); }

private:
    void _onTick();

    double _targetDate = 0;
    std::unique_ptr<rt::Timer> timer_;
};
