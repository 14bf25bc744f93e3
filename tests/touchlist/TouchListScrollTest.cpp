/*
 * Plays finger gestures on a list through the fixture's press, move and release helpers, then
 * advances time with ticks and compares the content's y with exact numbers. A drag past the
 * threshold moves the content and sets isTouching; the release clears it and hands over to a glide
 * or a spring back, which runs tick by tick. The glide speed and the scroll bar are read through
 * TouchListProbe.
 */
#include <cmath>

#include "TouchListFixture.h"

namespace {

// Area 800 high, content 2000 high (rest range -1200 to 0) unless a test says otherwise.

TEST_F(TouchListTest, DragFollowsOnlyPastTheFortyPixelThreshold)
{
    struct Case {
        const char* name;
        double distance;
        double position;
        bool touching;
    };
    // The threshold itself still counts as no drag: 40 leaves the content at 0, 41 moves it by the
    // full 41 and not by the 1 beyond 40. Downwards from the top the same 41 shows as its square
    // root, about 6.4.
    for (const Case& c : { Case { "40 down", 40, 0, false }, Case { "40 up", -40, 0, false },
             Case { "41 up", -41, -41, true }, Case { "41 down, banded", 41, std::sqrt(41.0), true } }) {
        SCOPED_TRACE(c.name);
        auto list = makeTallList();
        drag(400, { 400 + c.distance });
        EXPECT_EQ(list->list->y(), c.position);
        EXPECT_EQ(list->isTouching, c.touching);
        release(400 + c.distance);
        holder->removeChild(list.get());
    }
}

// Beyond the top the content shows the square root of the pull: 100 gives 10, 400 gives 20. After
// the release a tick keeps 0.3 of the distance, so 20 becomes 6, then 1.8; the third step would
// leave 0.54 and lands on 0 instead.
TEST_F(TouchListTest, PullDownIsBandedAndSpringsBackInThreeTicks)
{
    auto list = makeTallList();
    drag(10, { 110 });
    EXPECT_EQ(list->list->y(), 10);
    move(410);
    EXPECT_EQ(list->list->y(), 20);
    release(410);
    EXPECT_FALSE(list->isTouching);
    for (double expected : { 6.0, 1.8, 0.0 }) {
        tick();
        EXPECT_DOUBLE_EQ(list->list->y(), expected);
    }
    // The loop's comparison allows a tiny rounding error; the rest position has to be exactly 0.
    EXPECT_EQ(list->list->y(), 0);
}

TEST_F(TouchListTest, PullUpPastTheEndIsBanded)
{
    auto list = makeTallList();
    // The finger leaves the control on its way up; the drag follows it all the same.
    drag(790, { 490, 190, -510 });
    // The finger rises 1300 in total, 100 more than the content can scroll, so the end at -1200 is
    // passed by the square root of 100.
    EXPECT_EQ(list->list->y(), -1210);
}

TEST_F(TouchListTest, SpringBackCases)
{
    struct Case {
        const char* name;
        double content;
        double start;
        std::vector<double> firstSteps;
        // Counted from the start position, with the ticks of firstSteps included.
        int ticksToRest;
        double rest;
    };
    // Past the bottom a tick keeps 0.9 of the distance to rest: 100 becomes 90, 81, 72.9, and
    // about 0.97 is left after 44 ticks before the 45th lands on -1200. Content shorter than the
    // area keeps 0.8 and returns to the top; content of exactly 800 takes the slower rate.
    const Case cases[] = {
        { "past the bottom", 2000, -1300, { -1290, -1281, -1272.9 }, 45, -1200 },
        { "shorter than the area", 500, -50, { -40, -32, -25.6 }, 18, 0 },
        { "exactly as tall as the area", 800, -50, { -45, -40.5, -36.45 }, 39, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = makeList(1080, 800, 0, { c.content });
        // Placing the content directly leaves out any gesture, so the ticks show the spring back
        // alone.
        list->list->setY(c.start);
        for (double expected : c.firstSteps) {
            tick();
            EXPECT_NEAR(list->list->y(), expected, 1e-9);
        }
        // Stops one tick short of rest: for 45 ticks and three checked steps this runs 41 more, 44
        // in total. The next single tick must then arrive, which pins the count from both sides.
        tick(c.ticksToRest - 1 - static_cast<int>(c.firstSteps.size()));
        EXPECT_NE(list->list->y(), c.rest);
        tick();
        EXPECT_EQ(list->list->y(), c.rest);
        EXPECT_EQ(TouchListProbe(*list).inertiaY(), 0);
        holder->removeChild(list.get());
    }
}

TEST_F(TouchListTest, ReleaseGlidesWithTheLastStepSlowingByATenth)
{
    auto list = makeTallList();
    std::vector<double> steps;
    // Twenty moves of 30 bring the content to -600 and make -30 the last step, which becomes the
    // glide speed.
    for (double y = 760; y >= 190; y -= 30)
        steps.push_back(y);
    drag(790, steps);
    release(190);
    ASSERT_EQ(list->list->y(), -600);
    TouchListProbe probe(*list);
    EXPECT_EQ(probe.inertiaY(), -30);

    for (double expected : { -630.0, -657.0, -681.3 }) {
        tick();
        EXPECT_NEAR(list->list->y(), expected, 1e-9);
    }
    // Three gliding ticks are already done above. The loop counts further ticks that change y and
    // leaves before counting the one that doesn't; the limit of 40 ends it if the glide never
    // stops.
    int moving = 3;
    for (double before = list->list->y(); moving < 40; ++moving) {
        tick();
        if (list->list->y() == before)
            break;
        before = list->list->y();
    }
    // The 33rd step is 30 * 0.9^32, about 1.03. The next would be about 0.93, under one pixel, so
    // the 34th tick stops the glide instead of moving the content.
    EXPECT_EQ(moving, 33);
    EXPECT_NEAR(list->list->y(), -600 - 30 * (1 - std::pow(0.9, 33)) / 0.1, 1e-9);
    EXPECT_NEAR(list->list->y(), -890.7, 0.05);
    EXPECT_EQ(probe.inertiaY(), 0); // set by the 34th tick
}

TEST_F(TouchListTest, LastStepOfOnePixelOrLessDoesNotGlide)
{
    struct Case {
        double lastStep;
        double afterTick;
    };
    // The first move brings the content to -90. A last step of 1 ends at -91 and stays there; a
    // last step of 2 ends at -92 and the tick adds another -2.
    for (const Case& c : { Case { 1, -91 }, Case { 0.5, -90.5 }, Case { 2, -94 } }) {
        SCOPED_TRACE(c.lastStep);
        auto list = makeTallList();
        drag(790, { 700, 700 - c.lastStep });
        release(700 - c.lastStep);
        tick();
        EXPECT_EQ(list->list->y(), c.afterTick);
        holder->removeChild(list.get());
    }
}

TEST_F(TouchListTest, PressDuringAGlideStopsTheContentAtOnce)
{
    auto list = makeTallList();
    drag(790, { 700, 600, 500 });
    release(500);
    tick(3);
    const double stopped = list->list->y();
    press(400);
    EXPECT_EQ(TouchListProbe(*list).inertiaY(), 0);
    tick(5);
    EXPECT_EQ(list->list->y(), stopped);
    // A move of 20 stays below the threshold, so the release starts no glide although the finger's
    // last step was not zero.
    move(420);
    release(420);
    tick(5);
    EXPECT_EQ(list->list->y(), stopped);
}

TEST_F(TouchListTest, PressDuringASpringBackLetsItRunUntilTheThreshold)
{
    auto list = makeTallList();
    drag(10, { 410 });
    release(410);
    tick();
    ASSERT_DOUBLE_EQ(list->list->y(), 6);
    press(300);
    tick();
    EXPECT_DOUBLE_EQ(list->list->y(), 1.8);
    move(320);
    // The short move to 320 does not disturb the spring back, which takes its usual third step to
    // 0.
    tick();
    EXPECT_EQ(list->list->y(), 0);
    // Past the threshold: the press-time position 6 plus the drag of 50 banded beyond -6.
    move(350);
    EXPECT_NEAR(list->list->y(), std::sqrt(56.0), 1e-12);
}

TEST_F(TouchListTest, IsTouchingHoldsUntilTheReleaseEvenBackAtThePressPoint)
{
    auto list = makeTallList();
    drag(400, { 300, 400 });
    EXPECT_TRUE(list->isTouching);
    EXPECT_EQ(list->list->y(), 0);
    tick(3);
    EXPECT_TRUE(list->isTouching);
    release(400);
    EXPECT_FALSE(list->isTouching);
}

TEST_F(TouchListTest, PlaceholderSeesIsTouchingAlreadyUpdatedForTheSameMove)
{
    auto list = makeTallList();
    std::vector<bool> seen;
    // The holder is the list's parent, so these listeners record the flag as a parent finds it.
    // The moves cover 20 and then 41, which puts the change to true on the second one.
    holder->addEventListener(rt::PointerEvent::MOVE, [&](rt::Event&) { seen.push_back(list->isTouching); });
    holder->addEventListener(rt::PointerEvent::UP, [&](rt::Event&) { seen.push_back(list->isTouching); });
    drag(400, { 380, 359 });
    release(359);
    EXPECT_EQ(seen, (std::vector<bool> { false, true, false }));
}

TEST_F(TouchListTest, BarOpacityRisesDuringADragAndFallsAfterTheRelease)
{
    auto list = makeTallList();
    const auto& bar = TouchListProbe(*list).scrollBar();
    ASSERT_EQ(bar->alpha(), 0);
    drag(400, { 300 });
    tick();
    EXPECT_NEAR(bar->alpha(), 0.1, 1e-12);
    EXPECT_EQ(bar->y(), 800 * 100.0 / 2000);
    // A tick adds 0.1 to the opacity, so the tenth reaches 1 and the five after it must not go
    // beyond.
    tick(9);
    EXPECT_NEAR(bar->alpha(), 1, 1e-12);
    tick(5);
    EXPECT_EQ(bar->alpha(), 1);
    move(300); // a last step of 0: no glide
    release(300);
    // Fading takes ten ticks as well. Checking after nine and after eleven leaves room for
    // rounding in the repeated steps of 0.1.
    tick(9);
    EXPECT_GT(bar->alpha(), 0);
    tick(2);
    EXPECT_EQ(bar->alpha(), 0);
    EXPECT_EQ(bar->y(), 40); // it does not move while it fades
}

TEST_F(TouchListTest, BarGoesAboveTheAreaWhileTheContentIsPulledDown)
{
    auto list = makeTallList();
    drag(10, { 410 });
    tick();
    EXPECT_EQ(TouchListProbe(*list).scrollBar()->y(), 800 * (-20.0 / 2000));
}

// With no rows the content is 0 high, and the bar's place, y divided by the content height, would
// not be a finite number without special treatment.
TEST_F(TouchListTest, EmptyContentKeepsTheBarAtAFinitePlace)
{
    auto list = makeList(1080, 800, 0);
    drag(400, { 200 });
    ASSERT_TRUE(list->isTouching);
    tick();
    EXPECT_EQ(TouchListProbe(*list).scrollBar()->y(), 0);
    move(150);
    release(150);
    tick();
    EXPECT_TRUE(std::isfinite(TouchListProbe(*list).scrollBar()->y()));
    tick(40);
    EXPECT_EQ(list->list->y(), 0);
}

TEST_F(TouchListTest, DragCanStartInAGapBetweenItems)
{
    auto list = makeList(1080, 800, 20, std::vector<double>(20, 100));
    // Rows of 100 with gaps of 20 leave 100 to 120 free, so the press at 110 touches no item.
    drag(110, { 60 });
    EXPECT_TRUE(list->isTouching);
    EXPECT_EQ(list->list->y(), -50);
}

TEST_F(TouchListTest, GlideSpeedIsTheFingersLatestStepFromTheFirstMoveOn)
{
    auto list = makeTallList();
    TouchListProbe probe(*list);
    drag(700, { 600, 100 });
    release(100);
    tick(100);
    ASSERT_EQ(list->list->y(), -1200);

    // One move past the threshold: its step is measured from the press, not from y 100.
    drag(700, { 650 });
    release(650);
    EXPECT_EQ(probe.inertiaY(), -50);
    tick(100);

    // Moves below the threshold count as steps too.
    drag(500, { 520, 535, 560 });
    release(560);
    // The last step is 25, from 535 to 560. The whole 60 since the press is what passes the
    // threshold, but it is not the speed.
    EXPECT_EQ(probe.inertiaY(), 25);
}

TEST_F(TouchListTest, GestureEndsWhenTheFingerLiftsOutsideTheControl)
{
    struct Case {
        const char* name;
        void (*end)(rt::Stage&);
    };
    const Case cases[] = {
        { "release below the control",
            [](rt::Stage& s) {
                s.pointerUp({ X, 1500 });
            } },
        { "pointer leaves the screen", [](rt::Stage& s) { s.pointerLeave(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = makeTallList();
        drag(10, { 410 });
        c.end(*stage);
        EXPECT_FALSE(list->isTouching);
        // Three ticks are enough because the pull of 400 shows as 20, which springs back through 6
        // and 1.8 to 0.
        tick(3);
        EXPECT_EQ(list->list->y(), 0);
        // The next press starts a new gesture.
        drag(400, { 300 });
        EXPECT_EQ(list->list->y(), -100);
        release(300);
        holder->removeChild(list.get());
    }
}

} // namespace
