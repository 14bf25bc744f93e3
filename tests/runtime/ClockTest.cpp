/*
 * Checks timers and animations against a clock that the test moves by hand, so ticks and positions
 * can be compared at exact moments without real waiting. Each test sets up its clock before it
 * starts a timer or a move, and advance() then runs what has fallen due. The last test swaps the
 * installed clock while a timer is running, to pin down what the timer may still do afterwards.
 */
#include <gtest/gtest.h>

#include "runtime/Animator.h"
#include "runtime/DisplayObject.h"
#include "runtime/ManualClock.h"
#include "runtime/Timer.h"

using namespace rt;

TEST(Clock, TimerTicksExactlyAsTheTestClockAdvances)
{
    ManualClock clock;
    Timer timer(100);
    std::vector<double> ticks;
    timer.onTick = [&] { ticks.push_back(clock.now()); };
    timer.start();
    clock.advance(99);
    EXPECT_TRUE(ticks.empty());
    clock.advance(1);
    clock.advance(250);
    // The single step from 100 to 350 yields two ticks, and now() reads 200 and 300 in them, not
    // 350: the clock stops at each due time on its way.
    EXPECT_EQ(ticks, (std::vector<double> { 100, 200, 300 }));
    timer.stop();
    clock.advance(1000);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST(Clock, TimerWithARepeatCountStopsByItself)
{
    ManualClock clock;
    Timer timer(10, 3);
    timer.onTick = [] {};
    timer.start();
    clock.advance(1000);
    // The three ticks are used up at 30, and the remaining 970 add none.
    EXPECT_EQ(timer.currentCount(), 3);
    EXPECT_FALSE(timer.running());
}

TEST(Clock, AnimatorMovesToTheTargetOverTheTimeAndEasesOut)
{
    ManualClock clock;
    auto panel = std::make_shared<DisplayObject>();
    panel->setX(-1080);
    bool done = false;
    Animator::instance().moveTo(panel, Animator::Property::X, 0, 500, Animator::easeOut, [&] { done = true; });

    clock.advance(250);
    // Half the time: ease-out has covered three quarters of the way.
    EXPECT_NEAR(panel->x(), -1080 + 1080 * Animator::easeOut(0.5), 1e-6);
    EXPECT_FALSE(done);
    clock.advance(249);
    EXPECT_LT(panel->x(), 0);
    clock.advance(1);
    EXPECT_DOUBLE_EQ(panel->x(), 0);
    EXPECT_TRUE(done);
    EXPECT_FALSE(Animator::instance().animating(panel.get()));
}

TEST(Clock, NewMoveOfTheSamePropertyReplacesTheRunningOne)
{
    ManualClock clock;
    auto panel = std::make_shared<DisplayObject>();
    Animator::instance().moveTo(panel, Animator::Property::Y, 1000, 1000, Animator::linear);
    clock.advance(500);
    Animator::instance().moveTo(panel, Animator::Property::Y, 0, 100, Animator::linear);
    clock.advance(100);
    EXPECT_DOUBLE_EQ(panel->y(), 0);
    // Runs well past 1000, when the replaced move would have ended; a leftover of it would pull y
    // away from 0.
    clock.advance(1000);
    EXPECT_DOUBLE_EQ(panel->y(), 0);
}

// A host kept in a static object ends after the clock its timers run on: its timers must
// then neither call the clock nor tick.
TEST(Clock, TimerWhoseClockEndedFirstIsHarmless)
{
    // Counts the calls but never fires a timer.
    struct CountingClock : Clock {
        double now() const override { return 0; }
        double wallTime() const override { return 0; }
        void schedule(Timer&) override { ++scheduled; }
        void unschedule(Timer&) override { ++unscheduled; }
        int scheduled = 0, unscheduled = 0;
    };
    auto clock = std::make_unique<CountingClock>();
    Clock::install(clock.get());
    auto host = std::make_unique<Timer>(33);
    host->start();
    // Takes the clock away while the timer still runs on it. The count is read before the reset
    // because it lives inside the clock.
    Clock::install(nullptr);
    EXPECT_EQ(clock->scheduled, 1);
    clock.reset();

    EXPECT_FALSE(host->running());
    host->fire(); // a late call from elsewhere does not tick
    EXPECT_EQ(host->currentCount(), 0);
    host->stop();
    host.reset();

    // A timer restarted after its clock ended runs on the current one.
    ManualClock manual;
    Timer again(10);
    int ticks = 0;
    again.onTick = [&] { ++ticks; };
    {
        CountingClock shortLived;
        Clock::install(&shortLived);
        again.start();
        // The replacement is installed before the block ends and destroys the short-lived clock.
        Clock::install(&manual);
    }
    // Started on the current clock with an interval of 10, the timer ticks at 10, 20 and 30.
    again.start();
    manual.advance(30);
    EXPECT_EQ(ticks, 3);
}
