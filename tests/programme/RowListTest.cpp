// The row list on a real TouchList inside a real holder on a stage, driven by pointer events
// as a finger would; time stands still on the test clock.
#include <gtest/gtest.h>

#include "host/ListRow.h"
#include "host/RowList.h"
#include "runtime/Container.h"
#include "runtime/ManualClock.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "touchlist/controls/TouchList.h"

namespace {

constexpr double kHolderX = 40, kHolderY = 200;
constexpr int kRows = 8;

std::shared_ptr<rt::Container> area(double width, double height)
{
    auto c = std::make_shared<rt::Container>();
    c->graphics().beginFill(0x000000, 0);
    c->graphics().drawRect(0, 0, width, height);
    c->graphics().endFill();
    return c;
}

std::shared_ptr<ListRow> sessionRow(int index)
{
    auto row = std::make_shared<ListRow>("Session_Comp");
    row->index = index;
    row->setField("time_txt", "09:00 - 10:30");
    row->setField("maintopic_txt", "Session " + std::to_string(index));
    row->setField("chair_txt", "Dr. Ines Moreau");
    row->fitToText({ "topic_bg" });
    return row;
}

// A guarded list of session rows, as on the session list, taller than its holder.
class RowListFixture : public testing::Test {
protected:
    RowListFixture()
    {
        holder->setPosition(kHolderX, kHolderY);
        stage->addChild(holder);
        list = std::make_unique<RowList>(
            holder, RowList::Options { .guarded = true }, [this](const ListRow& row) { ++taps[row.index]; });
        for (int i = 0; i < kRows; ++i)
            list->add(sessionRow(i));
    }

    // The stage point at the middle of a field of a row, where it is now.
    [[nodiscard]] rt::Point at(int row, const char* field = "maintopic_txt") const
    {
        rt::Rect b = list->rows()[row]->child(field)->stageBounds();
        return { b.x + 100, b.y + b.height / 2 };
    }

    rt::ManualClock clock;
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::shared_ptr<rt::Container> holder = area(1000, 1200);
    std::vector<int> taps = std::vector<int>(kRows, 0);
    std::unique_ptr<RowList> list;
};

// One step of a gesture: a pointer event at a row's point plus an offset.
struct Step {
    char what; // 'd' press, 'm' move, 'u' release
    int row;
    double dx = 0;
    double dy = 0;
    const char* field = "maintopic_txt";
};

struct GestureCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> taps;
};

class Gestures : public RowListFixture, public testing::WithParamInterface<GestureCase> { };

TEST_P(Gestures, ChooseOnlyOnTaps)
{
    // Each step is aimed at its row as the row is placed at the first step of its gesture,
    // so that a release lands where the finger went, not where the dragged row went.
    std::vector<rt::Point> origin(kRows);
    for (const Step& s : GetParam().steps) {
        if (s.what == 'd')
            for (int i = 0; i < kRows; ++i)
                origin[i] = at(i, "maintopic_txt");
        rt::Point base = origin[s.row];
        if (std::string(s.field) != "maintopic_txt") {
            // Another field of the same row, where it stood at the press.
            const rt::Rect f = list->rows()[s.row]->child(s.field)->stageBounds();
            const rt::Rect m = list->rows()[s.row]->child("maintopic_txt")->stageBounds();
            base = { base.x, base.y + (f.y - m.y) + f.height / 2 - m.height / 2 };
        }
        rt::Point p { base.x + s.dx, base.y + s.dy };
        if (s.what != 'm' && std::string(s.field) != "maintopic_txt") {
            EXPECT_EQ(stage->hitTarget(p)->name(), s.field) << "aimed at that field";
        }
        if (s.what == 'd')
            stage->pointerDown(p);
        else if (s.what == 'm')
            stage->pointerMove(p);
        else
            stage->pointerUp(p);
    }
    EXPECT_EQ(taps, GetParam().taps);
}

const std::vector<Step> kDrag { { 'd', 1 }, { 'm', 1, 0, -30 }, { 'm', 1, 0, -60 }, { 'u', 1, 0, -60 } };

std::vector<Step> after(std::vector<Step> first, const std::vector<Step>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

std::vector<int> only(int row)
{
    std::vector<int> t(kRows, 0);
    if (row >= 0)
        t[row] = 1;
    return t;
}

INSTANTIATE_TEST_SUITE_P(Cases, Gestures,
    testing::Values(GestureCase { "TapBeforeAnyMove", { { 'd', 2 }, { 'u', 2 } }, only(2) },
        GestureCase { "MovesWithinThresholdStillTap",
            { { 'd', 1 }, { 'm', 1, 0, 20 }, { 'm', 1, 0, 40 }, { 'u', 1, 0, 40 } }, only(1) },
        GestureCase { "PressOnOneFieldReleaseOnAnotherOfTheRow",
            { { 'd', 1, 0, 16 }, { 'm', 1, 0, 22 }, { 'u', 1, 0, -16, "chair_txt" } }, only(1) },
        GestureCase { "PressOnOneRowReleaseOnTheNext",
            { { 'd', 1, 0, 16, "faculty_txt" }, { 'u', 2, 0, -10, "time_txt" } }, only(-1) },
        GestureCase { "DragPastThresholdChoosesNothing", kDrag, only(-1) },
        GestureCase { "DragThatComesBackChoosesNothing",
            { { 'd', 2 }, { 'm', 2, 0, -50 }, { 'm', 2, 0, 0 }, { 'u', 2 } }, only(-1) },
        GestureCase { "TapRightAfterDragWithoutMoveDoesNothing", after(kDrag, { { 'd', 2 }, { 'u', 2 } }), only(-1) },
        GestureCase {
            "TapAfterDragWithAMoveChooses", after(kDrag, { { 'd', 2 }, { 'm', 2, 0, 1 }, { 'u', 2, 0, 1 } }), only(2) },
        GestureCase { "HorizontalMovesNeverDrag",
            { { 'd', 0 }, { 'm', 0, 200, 0 }, { 'm', 0, 250, 5 }, { 'u', 0, 250, 5 } }, only(0) },
        GestureCase { "ManyMovesGiveOneTap",
            { { 'd', 2 }, { 'm', 2, 0, 1 }, { 'm', 2, 0, 2 }, { 'm', 2, 0, 3 }, { 'm', 2, 0, 2 }, { 'u', 2, 0, 2 } },
            only(2) }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RowListFixture, DragTakesEveryHandlerAndTheNextSmallMoveGivesThemBack)
{
    stage->pointerDown(at(0));
    stage->pointerMove({ at(0).x, at(0).y - 50 });
    for (const auto& row : list->rows())
        EXPECT_FALSE(list->hasHandler(*row));
    stage->pointerUp(at(0));
    stage->pointerDown(at(0));
    stage->pointerMove(at(0));
    for (const auto& row : list->rows())
        EXPECT_TRUE(list->hasHandler(*row));
}

// The guard watches moves wherever they land: a drag that goes over the title bar above the
// list and comes back to the row it began on opens nothing.
TEST_F(RowListFixture, ADragOutsideTheHolderAndBackChoosesNothing)
{
    const rt::Point p = at(1);
    stage->pointerDown(p);
    stage->pointerMove({ p.x, 60 }); // above the holder
    EXPECT_TRUE(list->touchList()->isTouching);
    for (const auto& row : list->rows())
        EXPECT_FALSE(list->hasHandler(*row)) << "taken away by a move outside the holder";
    stage->pointerMove(at(1));
    stage->pointerUp(at(1));
    EXPECT_EQ(taps, only(-1));
}

// A control inside a row keeps its handler through a drag, and a drag begun on it fires
// nothing; a tap on it (press and release within it) still does.
TEST(RowListControls, ADragBegunOnAControlFiresNothing)
{
    rt::ManualClock clock;
    auto stage = std::make_shared<rt::Stage>();
    auto holder = area(1000, 1000);
    stage->addChild(holder);
    int clicks = 0, wishes = 0;
    RowList list(
        holder, RowList::Options { .guarded = true, .tapTarget = "click_mc" }, [&](const ListRow&) { ++clicks; });
    for (int i = 0; i < 6; ++i) {
        auto row = std::make_shared<ListRow>("Details_Comp");
        row->child("wish_mc1")->setVisible(false);
        row->child("wish_mc2")->setVisible(true);
        list.wire(*row, "wish_mc2", [&](const ListRow&) { ++wishes; });
        list.add(row);
    }
    ASSERT_GT(list.touchList()->list->height(), 1000) << "long enough to follow the finger";
    auto centre = [](const rt::DisplayObject& o) {
        const rt::Rect b = o.stageBounds();
        return rt::Point { b.x + b.width / 2, b.y + b.height / 2 };
    };
    auto wish = list.rows()[1]->child("wish_mc2");
    const rt::Point w = centre(*wish);
    stage->pointerDown(w);
    for (double dy = 10; dy <= 120; dy += 10)
        stage->pointerMove({ w.x, w.y - dy });
    EXPECT_LT(wish->stageBounds().y, w.y - 100) << "the list followed the finger";
    stage->pointerUp(centre(*wish)); // lifted over the control, which moved with the finger
    EXPECT_EQ(wishes, 0);
    EXPECT_EQ(clicks, 0);

    // Released after the list has sprung back, a tap on the control still fires it.
    clock.advance(3000);
    stage->pointerDown(centre(*wish));
    stage->pointerUp(centre(*wish));
    EXPECT_EQ(wishes, 1);
    EXPECT_EQ(clicks, 0) << "the row's tap area is a sibling of the control";
}

// A column that outgrows its holder scrolls: its last row can be brought on screen, and the
// rows keep the places they had in the column.
TEST(RowListColumn, RowsThatDoNotFitScroll)
{
    rt::ManualClock clock;
    auto stage = std::make_shared<rt::Stage>();
    auto holder = area(1000, 1000);
    holder->setY(200);
    stage->addChild(holder);
    int chosen = -1;
    RowList list(
        holder, RowList::Options { .mode = RowList::Mode::Column }, [&](const ListRow& r) { chosen = r.index; });
    for (int i = 0; i < 12; ++i) {
        auto row = std::make_shared<ListRow>("Day_Comp");
        row->index = i;
        row->setField("day_txt", "Day " + std::to_string(i + 1));
        list.add(row);
        if (i < 3) {
            EXPECT_EQ(list.touchList(), nullptr) << "still fits after " << i + 1;
        }
    }
    ASSERT_NE(list.touchList(), nullptr);
    const auto& rows = list.rows();
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_DOUBLE_EQ(rows[i]->y(), rows[i - 1]->y() + rows[i - 1]->height() + 20);
    auto last = rows.back();
    EXPECT_GT(last->stageBounds().y, 1200) << "below the holder at first";
    stage->pointerDown({ 500, 1100 });
    for (double y = 1050; y >= 100; y -= 50)
        stage->pointerMove({ 500, y });
    stage->pointerUp({ 500, 100 });
    clock.advance(5000);
    const rt::Rect b = last->stageBounds();
    EXPECT_LE(b.y + b.height, 1200.5) << "the last day reaches the holder's bottom";
    EXPECT_EQ(chosen, -1);
    stage->pointerDown({ b.x + 200, b.y + b.height / 2 });
    stage->pointerUp({ b.x + 200, b.y + b.height / 2 });
    EXPECT_EQ(chosen, 11);
}

TEST(RowListLifetime, RowsThatOutliveTheListCallNothing)
{
    rt::ManualClock clock;
    auto stage = std::make_shared<rt::Stage>();
    auto holder = area(1000, 1000);
    stage->addChild(holder);
    auto row = sessionRow(0);
    int taps = 0;
    {
        RowList list(holder, RowList::Options {}, [&](const ListRow&) { ++taps; });
        list.add(row);
        stage->pointerDown({ 100, 50 });
        stage->pointerUp({ 100, 50 });
        EXPECT_EQ(taps, 1);
        // The list goes, the row stays on the stage.
        row->removeFromParent();
        stage->addChild(row);
    }
    stage->pointerDown({ 100, 50 });
    stage->pointerUp({ 100, 50 });
    EXPECT_EQ(taps, 1);
}

TEST(RowListNotShown, CountsInTheSingularAndThePlural)
{
    const std::pair<std::size_t, const char*> cases[] = {
        { 1, "1 more item is not shown" },
        { 2, "2 more items are not shown" },
        { 4800, "4800 more items are not shown" },
    };
    for (const auto& [count, text] : cases)
        EXPECT_EQ(RowList::notShownText(count, "item", "items"), text);
}

} // namespace
