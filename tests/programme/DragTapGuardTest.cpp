// The drag-versus-tap guard on a real TouchList inside a real holder on a stage, driven by
// pointer events as a finger would; time stands still on the test clock.
#include <gtest/gtest.h>

#include "host/DragTapGuard.h"
#include "runtime/Container.h"
#include "runtime/ManualClock.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"
#include "touchlist/controls/TouchList.h"

namespace {

// Five rows of 150 with four gaps of 20 take 830, which fits in the 1200 high holder, so the rows
// under test can be reached without scrolling first.
constexpr double kHolderX = 40, kHolderY = 200, kRowHeight = 150, kGap = 20;
constexpr int kRows = 5;

// The drawn rectangle is what gives the container its width and height, and the list takes its own
// size from the holder's. With an alpha of 0 the holder has an area but shows nothing.
std::shared_ptr<rt::Container> box(double width, double height, double alpha = 1)
{
    auto c = std::make_shared<rt::Container>();
    c->graphics().beginFill(0x3F4198, alpha);
    c->graphics().drawRect(0, 0, width, height);
    c->graphics().endFill();
    return c;
}

class GuardFixture : public testing::Test {
protected:
    // The holder is placed on the stage and the list put into it before the guard learns of the
    // list. Rows are attached to the guard as they are added, and the guard is armed last, when
    // the rows are in place.
    GuardFixture()
    {
        holder->setPosition(kHolderX, kHolderY);
        stage->addChild(holder);
        list = std::make_shared<TouchList>(holder->width(), holder->height(), kGap);
        holder->addChild(list);
        guard.setList(list);
        for (int i = 0; i < kRows; ++i) {
            auto row = box(1000, kRowHeight);
            auto click = box(600, kRowHeight);
            click->setName("click_mc");
            row->addChild(click);
            rows.push_back(row);
            // This guard was built without a child name, although the rows do have a click_mc
            // child. A press lands on that child and must still be counted for the row around it.
            guard.attach(*row);
            list->addListItems(row);
        }
        guard.arm();
    }

    // The stage point at the middle of a row's left part, where it is now.
    [[nodiscard]] rt::Point rowPoint(int row) const
    {
        rt::Rect b = rows[row]->stageBounds();
        return { b.x + 300, b.y + b.height / 2 };
    }

    int indexOf(rt::DisplayObject& row) const
    {
        // Rows are matched by address, since they carry no name or index of their own.
        for (int i = 0; i < kRows; ++i)
            if (rows[i].get() == &row)
                return i;
        return -1;
    }

    rt::ManualClock clock;
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::shared_ptr<rt::Container> holder = box(1000, 1200, 0);
    std::shared_ptr<TouchList> list;
    std::vector<int> taps = std::vector<int>(kRows, 0);
    // Members are built in the order they are declared, so holder has to stand above guard, whose
    // initialiser reads it. Destruction runs the other way: the guard goes while the list, the
    // holder and the stage still exist.
    DragTapGuard guard { holder, [this](rt::DisplayObject& row) { ++taps[indexOf(row)]; } };
    std::vector<std::shared_ptr<rt::Container>> rows;
};

// One step of a gesture: a pointer event at a row's point plus an offset.
struct Step {
    char what; // 'd' press, 'm' move, 'u' release
    int row;
    double dx = 0;
    double dy = 0;
};

struct GestureCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> taps;
};

class Gestures : public GuardFixture, public testing::WithParamInterface<GestureCase> { };

TEST_P(Gestures, ChooseOnlyOnTaps)
{
    // Each step is aimed at its row as the row is placed at the first step of its gesture,
    // so that a release lands where the finger went, not where the dragged row went.
    rt::Point origin {};
    for (const Step& s : GetParam().steps) {
        if (s.what == 'd')
            origin = rowPoint(s.row);
        rt::Point p { origin.x + s.dx, origin.y + s.dy };
        if (s.what == 'd')
            stage->pointerDown(p);
        else if (s.what == 'm')
            stage->pointerMove(p);
        else
            stage->pointerUp(p);
    }
    // Comparing the counts of the five rows at once also catches a tap credited to the wrong row,
    // or one counted twice.
    EXPECT_EQ(taps, GetParam().taps);
}

// The first move, 30, is still within the threshold and the second, 60, is past it, so the gesture
// turns into a drag halfway through.
const std::vector<Step> kDrag { { 'd', 1 }, { 'm', 1, 0, 30 }, { 'm', 1, 0, 60 }, { 'u', 1, 0, 60 } };

// The first list is taken by value, so appending to it leaves the shared kDrag unchanged for the
// other cases.
std::vector<Step> after(std::vector<Step> first, const std::vector<Step>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The cases close in on the threshold from both sides: 40 down is still a tap and 41 up is a drag.
// Sideways distance does not count, so 250 across with 5 down remains a tap; from x = 340 it ends
// at 590, still inside the child that reaches 640. ManyMovesGiveOneHandler would count more than
// one tap if each small move added another handler.
INSTANTIATE_TEST_SUITE_P(Cases, Gestures,
    testing::Values(GestureCase { "TapBeforeAnyMove", { { 'd', 2 }, { 'u', 2 } }, { 0, 0, 1, 0, 0 } },
        GestureCase { "MovesWithinThresholdStillTap",
            { { 'd', 1 }, { 'm', 1, 0, 20 }, { 'm', 1, 0, 40 }, { 'u', 1, 0, 40 } }, { 0, 1, 0, 0, 0 } },
        GestureCase { "DragPastThresholdChoosesNothing", kDrag, { 0, 0, 0, 0, 0 } },
        GestureCase {
            "UpwardDragChoosesNothing", { { 'd', 3 }, { 'm', 3, 0, -41 }, { 'u', 3, 0, -41 } }, { 0, 0, 0, 0, 0 } },
        GestureCase {
            "TapRightAfterDragWithoutMoveDoesNothing", after(kDrag, { { 'd', 2 }, { 'u', 2 } }), { 0, 0, 0, 0, 0 } },
        GestureCase { "TapAfterDragWithAMoveChooses", after(kDrag, { { 'd', 2 }, { 'm', 2, 0, 1 }, { 'u', 2, 0, 1 } }),
            { 0, 0, 1, 0, 0 } },
        GestureCase { "HorizontalMovesNeverDrag",
            { { 'd', 0 }, { 'm', 0, 200, 0 }, { 'm', 0, 250, 5 }, { 'u', 0, 250, 5 } }, { 1, 0, 0, 0, 0 } },
        GestureCase { "ManyMovesGiveOneHandler",
            { { 'd', 4 }, { 'm', 4, 0, 1 }, { 'm', 4, 0, 2 }, { 'm', 4, 0, 3 }, { 'm', 4, 0, 2 }, { 'u', 4, 0, 2 } },
            { 0, 0, 0, 0, 1 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuardFixture, DragTakesEveryHandlerAndTheNextSmallMoveGivesThemBack)
{
    stage->pointerDown(rowPoint(0));
    // A move of 50 is past the threshold, and the handlers go at the move itself, before the
    // finger is lifted. Rows that were not touched lose theirs as well.
    stage->pointerMove({ rowPoint(0).x, rowPoint(0).y + 50 });
    for (const auto& row : rows)
        EXPECT_FALSE(guard.hasHandler(*row));
    stage->pointerUp(rowPoint(0));
    stage->pointerDown(rowPoint(0));
    // A move over no distance at all is enough to bring the handlers back; the new press alone is
    // not relied on for that.
    stage->pointerMove(rowPoint(0));
    for (const auto& row : rows)
        EXPECT_TRUE(guard.hasHandler(*row));
}

// The row is divided by x: click_mc covers 0 to 700 and wish_mc1 covers 800 to 1000. The first
// reports through the guard and the second through a listener of its own, so the two counters show
// which control took a tap.
TEST(DragTapGuardTarget, HandlerOnANamedChildLeavesTheRowsOtherControlsAlone)
{
    rt::ManualClock clock;
    auto stage = std::make_shared<rt::Stage>();
    auto holder = box(1000, 1000, 0);
    stage->addChild(holder);
    auto list = std::make_shared<TouchList>(1000, 1000, 0);
    holder->addChild(list);
    int clicks = 0, wishes = 0;
    DragTapGuard guard(
        holder, [&](rt::DisplayObject&) { ++clicks; }, "click_mc");
    guard.setList(list);
    auto row = box(1000, 200);
    auto click = box(700, 200);
    click->setName("click_mc");
    auto wish = box(200, 200);
    wish->setName("wish_mc1");
    wish->setX(800);
    wish->addEventListener(rt::PointerEvent::TAP, [&](rt::Event&) { ++wishes; });
    row->addChild(click);
    row->addChild(wish);
    guard.attach(*row);
    list->addListItems(row);
    guard.arm();

    // A drag of 60 disarms the guard's handler for the row. The listener on wish_mc1 was not added
    // by the guard and has to survive this.
    stage->pointerDown({ 100, 100 });
    stage->pointerMove({ 100, 160 });
    stage->pointerUp({ 100, 160 });
    EXPECT_FALSE(guard.hasHandler(*row));
    EXPECT_TRUE(wish->hasEventListener(rt::PointerEvent::TAP));
    // There is no move between this press and release, so the guard is still disarmed, yet the
    // wish control answers.
    stage->pointerDown({ 900, 100 });
    stage->pointerUp({ 900, 100 });
    EXPECT_EQ(wishes, 1);
    // Moving by 1 gives the handler back, and this tap is the first to be counted. A total of 1
    // also proves that neither the drag nor the wish tap reached the guard's callback.
    stage->pointerDown({ 100, 100 });
    stage->pointerMove({ 100, 101 });
    stage->pointerUp({ 100, 101 });
    EXPECT_EQ(clicks, 1);
}

TEST(DragTapGuardLifetime, RowsThatOutliveTheGuardCallNothing)
{
    rt::ManualClock clock;
    auto stage = std::make_shared<rt::Stage>();
    auto holder = box(1000, 1000, 0);
    stage->addChild(holder);
    auto list = std::make_shared<TouchList>(1000, 1000, 0);
    holder->addChild(list);
    auto row = box(1000, 200);
    int taps = 0;
    {
        // The guard lives in this inner scope while the stage, holder, list and row belong to the
        // outer one, so they outlast it. The tap inside the scope shows that the handler did work
        // before the guard went.
        DragTapGuard guard(holder, [&](rt::DisplayObject&) { ++taps; });
        guard.setList(list);
        guard.attach(*row);
        list->addListItems(row);
        guard.arm();
        stage->pointerDown({ 100, 100 });
        stage->pointerUp({ 100, 100 });
        EXPECT_EQ(taps, 1);
    }
    stage->pointerDown({ 100, 100 });
    // In a live guard a small move is what gives handlers back, so this gesture would expose a
    // pointer listener left behind as well as a tap handler left on the row.
    stage->pointerMove({ 100, 101 });
    stage->pointerUp({ 100, 101 });
    EXPECT_EQ(taps, 1);
}

} // namespace
