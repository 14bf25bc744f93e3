/*
 * Checks how a TouchList builds its parts, stacks appended items, sizes its scroll bar and lets go
 * of its items. makeList puts a control on the fixture's stage, the test appends, removes or
 * resizes, and TouchListProbe reads the private heights, timer and tap state that result. Time
 * passes just when tick() advances the manual clock, so fading and gliding can be checked step by
 * step. Points given to press, move and drag are in the control's own coordinates.
 */
#include "TouchListFixture.h"

namespace {

using Kind = rt::Graphics::Figure::Kind;

// The control is built directly instead of through makeList, so it has no parent and its inner
// list is still null when the row is appended. The ten ticks would expose a timer started too
// early.
TEST_F(TouchListTest, MadeButNeverOnScreenHoldsAndDrawsNothing)
{
    auto list = std::make_shared<TouchList>(1080, 800, 0);
    list->addListItems(makeRow(100)); // no list yet: ignored, not a crash
    tick(10);
    EXPECT_EQ(list->list, nullptr);
    EXPECT_EQ(list->numChildren(), 0);
    EXPECT_TRUE(list->graphics().empty());
    EXPECT_FALSE(TouchListProbe(*list).ticking());
    EXPECT_FALSE(list->isTouching);
    EXPECT_EQ(list->verticalGap, 0);
}

// The hit area has two uses: it is the bottom child and also the mask that clips the rows to the
// visible area.
TEST_F(TouchListTest, PutOnScreenMakesHitAreaListAndBarInThatOrder)
{
    auto list = makeList(1000, 800, 20);
    TouchListProbe probe(*list);
    ASSERT_EQ(list->numChildren(), 3);
    EXPECT_EQ(list->childAt(0), probe.listHitArea());
    EXPECT_EQ(list->childAt(1), list->list);
    EXPECT_EQ(list->childAt(2), probe.scrollBar());
    EXPECT_EQ(list->list->mask(), probe.listHitArea());
    EXPECT_TRUE(probe.ticking());

    const auto& area = probe.listHitArea()->graphics().groups();
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(area[0].fillAlpha, 0);
    ASSERT_EQ(area[0].figures.size(), 1u);
    EXPECT_EQ(area[0].figures[0].rect.width, 1000);
    EXPECT_EQ(area[0].figures[0].rect.height, 800);

    // The background fills only the corner pieces outside the rounded corners.
    const rt::Graphics& background = list->list->graphics();
    ASSERT_EQ(background.groups().size(), 1u);
    EXPECT_EQ(background.groups()[0].fillAlpha, 0);
    EXPECT_EQ(background.groups()[0].figures[1].kind, Kind::RoundRect);
    EXPECT_EQ(background.groups()[0].figures[1].ellipseWidth, 25);
    // An ellipse width of 25 means a corner radius of 12.5, centred at (12.5, 12.5). The point (1,
    // 1) is about 16.3 away and so in the filled corner, while (12, 1) is about 11.5 away and so
    // inside the rounded shape, where nothing is filled. With a radius of 25 the last check would
    // fail.
    EXPECT_TRUE(background.hitTest({ 1, 1 }));
    EXPECT_TRUE(background.hitTest({ 998.5, 798.5 }));
    EXPECT_FALSE(background.hitTest({ 500, 400 }));
    EXPECT_FALSE(background.hitTest({ 12, 1 }));

    // The bar stands 5 in from the right edge: 1000 - 5.
    EXPECT_EQ(probe.scrollBar()->x(), 995);
    EXPECT_EQ(probe.scrollBar()->alpha(), 1);
    EXPECT_TRUE(probe.scrollBar()->graphics().empty());
}

// The two ways of appending treat the gap differently. addListItems adds 20 after each row, the
// last one included: tops at 0, 100 + 20 = 120 and 120 + 150 + 20 = 290, then 290 + 100 + 20 = 410
// in all. addListItem leaves the gap out, so the same heights end at 350.
TEST_F(TouchListTest, AppendsStackItemsAsInTheExample)
{
    std::vector<std::string> log;
    auto rows = makeList(1080, 800, 20, { 100, 150, 100 });
    auto renderers = makeList(1080, 800, 20);
    for (double h : { 100.0, 150.0, 100.0 })
        renderers->addListItem(std::make_shared<TestRenderer>("r", &log, h));

    struct Case {
        const char* name;
        std::shared_ptr<TouchList> list;
        std::vector<double> ys;
        double contentHeight;
    };
    for (const Case& c : { Case { "addListItems", rows, { 0, 120, 290 }, 410 },
             Case { "addListItem", renderers, { 0, 100, 250 }, 350 } }) {
        SCOPED_TRACE(c.name);
        const auto& items = c.list->list->children();
        ASSERT_EQ(items.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(items[i]->y(), c.ys[i]);
        EXPECT_EQ(TouchListProbe(*c.list).scrollListHeight(), c.contentHeight);
    }
}

TEST_F(TouchListTest, VerticalGapIsReadAtEachAppend)
{
    auto list = makeList(1080, 800, 20, { 100 });
    // The first row has already counted its gap, so the content is 120 high here. The next rows go
    // to 120 and 220 and end at 320; the change does not move what is already placed.
    list->verticalGap = 0;
    list->addListItems(makeRow(100));
    list->addListItems(makeRow(100));
    EXPECT_EQ(list->list->childAt(2)->y(), 220);
    EXPECT_EQ(TouchListProbe(*list).scrollListHeight(), 320);
}

TEST_F(TouchListTest, AddListItemSetsTheWidthBeforeReadingTheHeight)
{
    std::vector<std::string> log;
    auto list = makeList(500, 800, 20);
    // The drawn height is a tenth of the width. A renderer starts 1080 wide, so reading its height
    // too early would give 108, whereas the list's width of 500 gives 50, the top of the second
    // item.
    auto first = std::make_shared<TestRenderer>("a", &log, 0, 0.1);
    auto second = std::make_shared<TestRenderer>("b", &log, 0, 0.1);
    list->addListItem(first);
    list->addListItem(second);
    EXPECT_EQ(first->itemWidth(), 500);
    EXPECT_EQ(second->y(), 50);
    EXPECT_EQ(TouchListProbe(*list).scrollListHeight(), 100);
}

TEST_F(TouchListTest, ScrollBarIsDrawnOnlyForContentStrictlyTallerThanTheArea)
{
    struct Case {
        const char* name;
        std::vector<double> rows;
        bool drawn;
        double barHeight;
        double alpha;
    };
    // The bar takes the visible share of the area: 800 / 900 * 800, about 711. Content of exactly
    // 800 is the boundary case and draws no bar. The opacity drops to 0 just in the case that
    // draws one.
    for (const Case& c : { Case { "shorter", { 500 }, false, 0, 1 }, Case { "exactly as tall", { 800 }, false, 0, 1 },
             Case { "taller", { 900 }, true, 800.0 / 900 * 800, 0 } }) {
        SCOPED_TRACE(c.name);
        auto list = makeList(1000, 800, 0, c.rows);
        const auto& bar = TouchListProbe(*list).scrollBar();
        EXPECT_EQ(bar->x(), 995);
        EXPECT_EQ(bar->alpha(), c.alpha);
        ASSERT_EQ(bar->graphics().empty(), !c.drawn);
        if (!c.drawn)
            continue;
        const auto& group = bar->graphics().groups()[0];
        EXPECT_EQ(group.fillColor, 0x505050u);
        EXPECT_EQ(group.fillAlpha, 0);
        EXPECT_EQ(group.lineThickness, 1);
        EXPECT_EQ(group.lineColor, 0x5C5C5Cu);
        EXPECT_EQ(group.lineAlpha, 0);
        EXPECT_EQ(group.figures[0].rect.width, 4);
        EXPECT_DOUBLE_EQ(group.figures[0].rect.height, c.barHeight);
        EXPECT_EQ(group.figures[0].ellipseWidth, 6);
    }
}

TEST_F(TouchListTest, EveryAppendToTallContentSetsTheBarOpacityToZero)
{
    auto list = makeList(1080, 800, 0, { 900 });
    const auto& bar = TouchListProbe(*list).scrollBar();
    // The first append has already set the opacity to 0, so it is raised here to show that the
    // second append sets it again.
    bar->setAlpha(0.5);
    list->addListItems(makeRow(10));
    EXPECT_EQ(bar->alpha(), 0);
}

TEST_F(TouchListTest, ContentNeverTallerKeepsBarOpacityUntilTheTicksLowerIt)
{
    // Two rows make 600, less than the 800 of the area, so no append touches the opacity.
    auto list = makeList(1080, 800, 0, { 300, 300 });
    const auto& bar = TouchListProbe(*list).scrollBar();
    EXPECT_EQ(bar->alpha(), 1);
    tick(5);
    // Five ticks take off 0.5, a tenth each on average. Repeated subtraction of 0.1 is not exact
    // in binary, hence the tolerance.
    EXPECT_NEAR(bar->alpha(), 0.5, 1e-9);
    // Eleven steps of 0.1 would pass below zero, so this also checks that the opacity stops at
    // exactly 0.
    tick(6);
    EXPECT_EQ(bar->alpha(), 0);
}

TEST_F(TouchListTest, RemoveListItemLeavesTheGap)
{
    auto list = makeList(1080, 800, 0, { 100, 100, 100 });
    // These references keep the rows alive, so the removed one can still be asked about its
    // listeners.
    auto first = list->list->childAt(0);
    auto second = list->list->childAt(1);
    auto third = list->list->childAt(2);
    list->removeListItem(1);
    ASSERT_EQ(list->list->numChildren(), 2);
    EXPECT_EQ(list->list->childAt(0), first);
    EXPECT_EQ(list->list->childAt(1), third);
    // The third row stays at 200 and the content height at 300: removal neither moves the later
    // rows up nor shortens the content.
    EXPECT_EQ(third->y(), 200);
    EXPECT_EQ(TouchListProbe(*list).scrollListHeight(), 300);
    EXPECT_FALSE(second->hasEventListener(ListItemEvent::ITEM_PRESS));
    EXPECT_FALSE(second->hasEventListener(ListItemEvent::ITEM_SELECTED));
    list->removeListItem(7); // no such item: nothing happens
    EXPECT_EQ(list->list->numChildren(), 2);
}

TEST_F(TouchListTest, AfterRemoveListItemsADragMovesButNothingSpringsBack)
{
    auto list = makeTallList();
    auto row = list->list->childAt(0);
    list->removeListItems();
    TouchListProbe probe(*list);
    EXPECT_EQ(list->list->numChildren(), 0);
    EXPECT_FALSE(row->hasEventListener(ListItemEvent::ITEM_PRESS));
    EXPECT_FALSE(probe.ticking());
    EXPECT_EQ(probe.scrollAreaHeight(), 0);

    list->addListItems(makeRow(2000));
    // The finger goes up by 700 - 500 = 200 and the list follows it to -200. The fifty ticks after
    // the release then show that it neither glides on nor springs back.
    drag(700, { 600, 500 });
    EXPECT_TRUE(list->isTouching);
    EXPECT_EQ(list->list->y(), -200);
    release(500);
    tick(50);
    EXPECT_EQ(list->list->y(), -200);
    // The area height stays 0 until a resize, so the bar is drawn 0 high.
    EXPECT_EQ(probe.scrollBar()->graphics().groups()[0].figures[0].rect.height, 0);
}

TEST_F(TouchListTest, TakenOffTheScreenStopsAndDropsItsItems)
{
    std::vector<std::string> log;
    auto list = makeList(1080, 800, 0);
    auto renderer = std::make_shared<TestRenderer>("a", &log, 100);
    list->addListItem(renderer);
    list->addListItems(makeRow(900));
    // Kept here because the control has no children left after the removal, and the content must
    // still be counted.
    auto content = list->list;
    press(50); // on the renderer: arms the tap delay
    ASSERT_TRUE(TouchListProbe(*list).tapEnabled());
    move(200); // a drag under way
    ASSERT_TRUE(list->isTouching);
    // Clears what the gesture itself may have logged, so a later entry could come just from the
    // ticks after the removal.
    log.clear();

    // The holder is removed, not the list, so the control has to notice that an ancestor left the
    // stage.
    stage->removeChild(holder.get());
    TouchListProbe probe(*list);
    EXPECT_FALSE(probe.ticking());
    EXPECT_EQ(content->numChildren(), 0);
    EXPECT_FALSE(list->isTouching);
    EXPECT_FALSE(probe.tapEnabled());
    // The pressed item is still remembered although the tap is off, so tapEnabled, not tapItem,
    // tells whether a tap is pending.
    EXPECT_EQ(probe.tapItem(), renderer);
    EXPECT_EQ(list->numChildren(), 0);
    EXPECT_FALSE(stage->hasEventListener(rt::PointerEvent::MOVE));

    // Ample time for a tap delay that was not cancelled to select the renderer and show up in the
    // log.
    tick(20);
    EXPECT_TRUE(log.empty());
    // Being put on screen again prepares nothing.
    stage->addChild(holder);
    EXPECT_EQ(list->numChildren(), 0);
    EXPECT_FALSE(probe.ticking());
}

TEST_F(TouchListTest, ResizeRedrawsAtTheNewSizeAndWidensRenderers)
{
    std::vector<std::string> log;
    auto list = makeList(1080, 800, 0, { 1000 });
    auto plain = list->list->childAt(0);
    auto renderer = std::make_shared<TestRenderer>("a", &log, 100);
    list->addListItem(renderer);
    // A scrolled position, to show below that resizing does not send the list back to the top.
    list->list->setY(-100);
    list->resize(500, 600);
    TouchListProbe probe(*list);
    EXPECT_EQ(probe.listHitArea()->graphics().bounds().width, 500);
    EXPECT_EQ(probe.listHitArea()->graphics().bounds().height, 600);
    EXPECT_EQ(list->list->graphics().bounds().width, 500);
    EXPECT_EQ(list->list->mask(), probe.listHitArea());
    EXPECT_EQ(probe.scrollBar()->x(), 495);
    // The content is 1000 + 100 = 1100 high and the new area 600, so the bar is 600 / 1100 * 600,
    // about 327.
    EXPECT_DOUBLE_EQ(probe.scrollBar()->graphics().groups()[0].figures[0].rect.height, 600.0 / 1100 * 600);
    EXPECT_EQ(renderer->itemWidth(), 500);
    // A plain row has no item width to set and keeps its 1080; the renderer above it in these
    // checks is widened to the new 500.
    EXPECT_EQ(plain->width(), 1080);
    EXPECT_EQ(renderer->y(), 1000);
    EXPECT_EQ(probe.scrollListHeight(), 1100);
    EXPECT_EQ(list->list->y(), -100);
}

TEST_F(TouchListTest, ItemFromAnotherContainerMovesIntoTheListAndKeepsItsX)
{
    auto list = makeList(1080, 800, 0, { 100 });
    auto block = makeRow(300, 980);
    // Both coordinates differ from 0 so that the outcome tells them apart: x stays 50, while y is
    // replaced by 100, the content height before the append.
    block->setPosition(50, 400);
    holder->addChild(block);
    list->addListItems(block);
    EXPECT_EQ(block->parent(), list->list.get());
    // An index of -1 means the block is no longer a child of the holder, so it has one parent and
    // not two.
    EXPECT_EQ(holder->childIndex(block.get()), -1);
    EXPECT_EQ(block->x(), 50);
    EXPECT_EQ(block->y(), 100);
    EXPECT_EQ(TouchListProbe(*list).scrollListHeight(), 400);
}

} // namespace

namespace {

TEST_F(TouchListTest, ShownExtentIsTheAreaHoweverLongTheContent)
{
    // Fifty rows make the content 5000 high, and the list is scrolled as well, yet the bounds stay
    // at the 1000 by 800 area. The holder, measured through its child, reports 800 too, so a
    // parent's size does not grow with the rows.
    auto list = makeList(1000, 800, 0, std::vector<double>(50, 100));
    list->list->setY(-300);
    const rt::Rect shown = list->contentBounds();
    EXPECT_EQ(shown.x, 0);
    EXPECT_EQ(shown.y, 0);
    EXPECT_EQ(shown.width, 1000);
    EXPECT_EQ(shown.height, 800);
    EXPECT_EQ(holder->height(), 800);
}

} // namespace
