#include "app/CountDown.h"

#include <algorithm>
#include <cmath>

#include "app/CountDownEvent.h"
#include "runtime/Clock.h"

CountDown::~CountDown() = default;

void CountDown::init(double targetDate)
{
    _targetDate = targetDate;
    timer_ = std::make_unique<rt::Timer>(TICK_MS);
    timer_->onTick = [this] { _onTick(); };
    timer_->start();
}

void CountDown::stop()
{
    if (timer_)
        timer_->stop();
}

void CountDown::_onTick()
{
    // Read afresh at every tick, so a late tick or a changed device clock shows at once.
    // The clock may carry fractions of a millisecond; the event carries whole ones.
    const double left = std::floor(_targetDate) - std::floor(rt::Clock::current().wallTime());
    CountDownEvent event(CountDownEvent::UPDATE, std::max(left, 0.0));
    dispatchEvent(event);
}
