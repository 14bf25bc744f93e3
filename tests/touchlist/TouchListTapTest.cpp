/*
 * Checks what a press, a tap and a drag do to the item under the finger, using a shared log in
 * which the renderers write their select and unselect calls in order. A press arms a delayed
 * select, a release on the same item passes the tap on as ITEM_SELECTED, and a drag or a visible
 * scroll bar prevents that. Ticks drive both the delay and the fading of the bar.
 */
#include "TouchListFixture.h"

namespace {

// Renderers a (y 0 to 100) and b (100 to 200) above a row that makes the content taller than
// the area, so the list starts at rest.
class TouchListTapTest : public TouchListTest {
protected:
    TouchListTapTest()
    {
        list->addListItem(a);
        list->addListItem(b);
        list->addListItems(makeRow(900));
        list->addEventListener(ListItemEvent::ITEM_SELECTED,
            [this](rt::Event& e) { selected.push_back(dynamic_cast<ListItemEvent&>(e).renderer); });
        // Counts item events that get past the list to its parent; the tests expect none.
        for (const char* type : { ListItemEvent::ITEM_SELECTED, ListItemEvent::ITEM_PRESS })
            holder->addEventListener(type, [this](rt::Event&) { ++reachedHolder; });
    }
    void tap(double y)
    {
        press(y);
        release(y);
    }

    // Stands before the renderers because members are built in this order and destroyed in
    // reverse, so the log outlives the renderers given its address.
    std::vector<std::string> log;
    std::shared_ptr<TouchList> list = makeList(1080, 800, 0);
    std::shared_ptr<TestRenderer> a = std::make_shared<TestRenderer>("a", &log, 100);
    std::shared_ptr<TestRenderer> b = std::make_shared<TestRenderer>("b", &log, 100);
    std::vector<std::shared_ptr<ITouchListItemRenderer>> selected;
    int reachedHolder = 0;
};

using Log = std::vector<std::string>;

TEST_F(TouchListTapTest, HeldPressSelectsAtTheSixthTickThenTheTapIsPassedOn)
{
    press(50);
    EXPECT_TRUE(TouchListProbe(*list).tapEnabled());
    tick(5);
    EXPECT_EQ(log, Log {});
    tick();
    EXPECT_EQ(log, Log { "select a" });
    EXPECT_FALSE(TouchListProbe(*list).tapEnabled());
    release(50);
    // A tap logs two unselects: one comes with any release, as the drag test shows, and the other
    // with the tap.
    EXPECT_EQ(log, (Log { "select a", "unselect a", "unselect a" }));
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].get(), static_cast<ITouchListItemRenderer*>(a.get()));
    EXPECT_EQ(reachedHolder, 0);
}

TEST_F(TouchListTapTest, ReleaseBeforeTheDelayCancelsTheSelectedLook)
{
    press(50);
    tick(3);
    release(50);
    EXPECT_EQ(log, (Log { "unselect a", "unselect a" }));
    // Runs well past the sixth tick, where the select would have come if the release had not
    // cancelled it.
    tick(10);
    EXPECT_EQ(log, (Log { "unselect a", "unselect a" }));
    EXPECT_EQ(selected.size(), 1u);
}

TEST_F(TouchListTapTest, DragCancelsAtEveryMoveAndAtTheRelease)
{
    drag(50, { 70 }); // below the threshold: nothing cancelled yet
    EXPECT_EQ(log, Log {});
    // The first of these moves is 50 from the press and so past the threshold. From there a move
    // logs one unselect, and the ticks between add nothing.
    for (double y : { 100.0, 130.0, 160.0 }) {
        move(y);
        tick();
    }
    EXPECT_EQ(log, (Log { "unselect a", "unselect a", "unselect a" }));
    release(160); // on b: no tap
    EXPECT_EQ(log.size(), 4u);
    tick(10);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_TRUE(selected.empty());
}

TEST_F(TouchListTapTest, PressOnAnotherItemUnselectsTheFirstBeforeTakingTheSecond)
{
    tap(50);
    log.clear();
    press(150);
    EXPECT_EQ(log, Log { "unselect a" });
    EXPECT_EQ(TouchListProbe(*list).tapItem().get(), static_cast<ITouchListItemRenderer*>(b.get()));
}

TEST_F(TouchListTapTest, WhileTheBarStillFadesPressesArmNothingAndSelectionsAreDropped)
{
    drag(50, { 150 });
    // Eleven ticks bring the bar to full opacity. The repeated move to 150 then makes the last
    // step 0, so no glide keeps the bar visible after the release.
    tick(11);
    move(150);
    release(150);
    tick(9);
    const auto& bar = TouchListProbe(*list).scrollBar();
    ASSERT_NEAR(bar->alpha(), 0.1, 1e-9);
    ASSERT_EQ(list->list->y(), 0);
    press(50);
    EXPECT_FALSE(TouchListProbe(*list).tapEnabled());
    release(50);
    EXPECT_TRUE(selected.empty());
    // The press still makes a the tap item; what the visible bar blocks is the delayed select and
    // the event.
    EXPECT_EQ(TouchListProbe(*list).tapItem().get(), static_cast<ITouchListItemRenderer*>(a.get()));
    tick(2);
    tap(50);
    EXPECT_EQ(selected.size(), 1u);
}

TEST_F(TouchListTapTest, ShortListDropsSelectionsUntilTheBarHasFaded)
{
    // Takes the tall list away so that the presses reach the short one.
    holder->removeChild(list.get());
    auto shortList = makeList(1080, 800, 0);
    auto c = std::make_shared<TestRenderer>("c", &log, 100);
    shortList->addListItem(c);
    int dispatched = 0;
    shortList->addEventListener(ListItemEvent::ITEM_SELECTED, [&](rt::Event&) { ++dispatched; });
    tap(50);
    EXPECT_EQ(dispatched, 0);
    // Long enough for a full fade of ten steps, with one tick to spare for rounding.
    tick(11);
    tap(50);
    EXPECT_EQ(dispatched, 1);
}

TEST_F(TouchListTapTest, TakenOffTheScreenDuringTheDelaySelectsNothing)
{
    press(50);
    tick(2);
    // Removes the whole holder, two ticks into the delay of six. Neither a select nor an unselect
    // may follow.
    stage->removeChild(holder.get());
    tick(10);
    EXPECT_EQ(log, Log {});
}

TEST_F(TouchListTapTest, RemovedItemStaysTheTapItemAndKeepsBeingUnselected)
{
    tap(50);
    list->removeListItem(0);
    std::weak_ptr<TestRenderer> gone = a;
    a.reset();
    log.clear();
    tap(150);
    tap(150);
    EXPECT_EQ(log.front(), "unselect a");
    ASSERT_FALSE(gone.expired()); // the control still holds it
}

TEST_F(TouchListTapTest, ItemEventsWithoutARendererAreIgnored)
{
    // Has the right type name but is not a ListItemEvent, so it carries no renderer at all; the
    // second event is of the right class with a null one. Both bubble, yet neither may reach the
    // holder.
    rt::Event plain(ListItemEvent::ITEM_PRESS, true);
    a->dispatchEvent(plain);
    ListItemEvent empty(ListItemEvent::ITEM_SELECTED, nullptr, true);
    a->dispatchEvent(empty);
    tick(10);
    EXPECT_EQ(TouchListProbe(*list).tapItem(), nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(reachedHolder, 0);
}

} // namespace
