/*
 * Drives the countdown with a manual clock and checks the updates it sends: one every 500 ms, each
 * carrying the milliseconds left by the wall clock. A Recorder registers its listener, starts the
 * countdown and collects what arrives; the tests then advance the clock and compare the collected
 * values. Time moves only through the clock, so the expected values are exact.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "app/CountDown.h"
#include "app/CountDownEvent.h"
#include "runtime/ManualClock.h"

namespace {

constexpr double START = 1'500'000'000'000; // an ordinary wall-clock instant
constexpr double HOUR = 3'600'000;

// A countdown on the test clock and every update it has sent.
struct Recorder {
    // Declared before the countdown, so it is constructed first and destroyed last.
    rt::ManualClock clock { START };
    CountDown countDown;
    std::vector<double> updates;

    explicit Recorder(double target)
    {
        // The listener keeps a pointer to this Recorder, so a Recorder has to stay where it was
        // built.
        countDown.addEventListener(CountDownEvent::UPDATE,
            [this](rt::Event& event) { updates.push_back(static_cast<CountDownEvent&>(event).millisecondsLeft); });
        countDown.init(target);
    }
};

TEST(CountDown, FirstUpdateComesWithTheFirstTickNotBefore)
{
    Recorder r(START + 10 * HOUR);
    r.clock.advance(499);
    EXPECT_TRUE(r.updates.empty());
    r.clock.advance(1);
    ASSERT_EQ(r.updates.size(), 1u);
    EXPECT_EQ(r.updates[0], 10 * HOUR - 500);
    // Four more ticks fall into these 2000 ms, which makes five updates in all.
    r.clock.advance(2000);
    EXPECT_EQ(r.updates,
        (std::vector<double> {
            10 * HOUR - 500, 10 * HOUR - 1000, 10 * HOUR - 1500, 10 * HOUR - 2000, 10 * HOUR - 2500 }));
}

struct TargetCase {
    const char* name;
    // Milliseconds from START to the target. A target of 1000 leaves 500 at the first tick and 0
    // at the second; the third stays at 0 instead of going to -500.
    double targetFromStart;
    std::vector<double> firstThree;
};

class CountDownTargets : public testing::TestWithParam<TargetCase> { };

TEST_P(CountDownTargets, EachTickCarriesTheExactTimeLeftAndNeverLessThanZero)
{
    const auto& c = GetParam();
    Recorder r(START + c.targetFromStart);
    // Exactly three ticks.
    r.clock.advance(1500);
    EXPECT_EQ(r.updates, c.firstThree);
}

INSTANTIATE_TEST_SUITE_P(Targets, CountDownTargets,
    testing::Values(TargetCase { "InThePast", -5000, { 0, 0, 0 } },
        TargetCase { "ReachedAtTheSecondTick", 1000, { 500, 0, 0 } },
        TargetCase {
            "TwentyFiveDaysAway", 500 + 2'160'000'000.0, { 2'160'000'000.0, 2'159'999'500.0, 2'159'999'000.0 } },
        TargetCase { "FarBeyond32Bits", 500 + 400 * 86'400'000.0,
            { 400 * 86'400'000.0, 400 * 86'400'000.0 - 500, 400 * 86'400'000.0 - 1000 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CountDown, FollowsTheWallClockWhenTheUserChangesIt)
{
    Recorder r(START + 10 * HOUR);
    r.clock.advance(500);
    r.clock.setWallTime(r.clock.wallTime() - HOUR);
    r.clock.advance(500);
    ASSERT_EQ(r.updates.size(), 2u);
    // The first update reads 10 h - 500 ms. The second comes half a second later with the clock an
    // hour back, so it reads 11 h - 1000 ms; the difference is 1 h - 500 ms.
    EXPECT_EQ(r.updates[1] - r.updates[0], HOUR - 500);

    // An hour past the target, so the time left is held at 0.
    r.clock.setWallTime(START + 11 * HOUR);
    r.clock.advance(500);
    EXPECT_EQ(r.updates.back(), 0);
}

TEST(CountDown, StopEndsTheUpdatesAndSoDoesDestroyingIt)
{
    Recorder r(START + HOUR);
    r.clock.advance(1000);
    r.countDown.stop();
    r.clock.advance(5000);
    EXPECT_EQ(r.updates.size(), 2u);
    EXPECT_FALSE(r.countDown.running());

    rt::ManualClock clock(START);
    int updates = 0;
    {
        // Leaves scope while still running, without a call to stop().
        CountDown gone;
        gone.addEventListener(CountDownEvent::UPDATE, [&](rt::Event&) { ++updates; });
        gone.init(START + HOUR);
    }
    clock.advance(5000); // must not tick into the destroyed countdown
    EXPECT_EQ(updates, 0);
}

TEST(CountDownEvent, CloneKeepsTypeAndTimeLeftAndNeitherBubblesNorCancels)
{
    CountDownEvent event(CountDownEvent::UPDATE, 2'160'000'000.0);
    auto copy = event.clone();
    EXPECT_EQ(copy->type(), "update");
    EXPECT_EQ(copy->millisecondsLeft, 2'160'000'000.0);
    EXPECT_FALSE(copy->bubbles());
    EXPECT_FALSE(copy->cancelable());
}

} // namespace
