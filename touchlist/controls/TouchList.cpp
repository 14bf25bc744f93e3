/*
 * Scrolls a column of rows by finger inside a fixed, masked area, with a glide after release and a
 * pull back at the ends. Being added to the stage builds the children and starts a 33 ms timer;
 * being removed takes it all down for good, so one object serves one stay on stage. During a drag
 * the move events place the list directly; otherwise the timer moves it by its inertia or eases it
 * back into range. Rows report presses and taps to the control, which passes a tap on as its own
 * event only while the list is at rest.
 */
#include "touchlist/controls/TouchList.h"

#include <algorithm>
#include <cmath>

#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"
#include "touchlist/events/ListItemEvent.h"
#include "touchlist/renderers/ITouchListItemRenderer.h"

using rt::Event;
using rt::PointerEvent;

TouchList::TouchList(double width, double height, double verticalGap)
    : verticalGap(verticalGap)
    , listWidth(width)
    , listHeight(height)
    , scrollAreaHeight(height)
{
    // Each subscription is dropped the first time it fires, so a control put back on the stage
    // after its removal is not built again.
    onAdded = listen(Event::ADDED_TO_STAGE, [this](Event&) { init(); });
    onRemoved = listen(Event::REMOVED_FROM_STAGE, [this](Event&) { destroy(); });
}

void TouchList::init()
{
    onAdded.reset();
    onDown = listen(PointerEvent::DOWN, [this](Event& e) { onMouseDown(e); });
    listTimer = std::make_unique<rt::Timer>(33);
    listTimer->onTick = [this] { onListTimer(); };
    listTimer->start();
    scrollListHeight = 0;
    creatList();
    createScrollBar();
}

void TouchList::destroy()
{
    onRemoved.reset();
    removeListItems();
    tapDelayTime = 0;
    tapEnabled = false;
    listTimer.reset();
    unwatchStage();
    spent = true;
    removeChild(scrollBar.get());
    removeChild(list.get());
    removeChild(listHitArea.get());
}

void TouchList::creatList()
{
    // The children are created once and afterwards only redrawn, because resize comes through here
    // too. The hit area is added before the list and so lies beneath the rows.
    if (!listHitArea) {
        listHitArea = std::make_shared<rt::DisplayObject>();
        addChild(listHitArea);
    }
    rt::Graphics& area = listHitArea->graphics();
    area.clear();
    area.beginFill(0x000000, 0);
    area.drawRect(0, 0, listWidth, listHeight);
    area.endFill();

    if (!list) {
        list = std::make_shared<rt::Container>();
        addChild(list);
    }
    // The rectangle and the rounded one cancel by the even-odd rule: only the corners are filled.
    rt::Graphics& background = list->graphics();
    background.clear();
    background.beginFill(0x000000, 0);
    background.drawRect(0, 0, listWidth, listHeight);
    background.drawRoundRect(0, 0, listWidth, listHeight, 25, 25);
    background.endFill();

    // The hit area doubles as the mask: its rectangle, though filled with alpha 0, decides which
    // part of the rows shows.
    list->setMask(listHitArea);
}

void TouchList::createScrollBar()
{
    if (!scrollBar) {
        scrollBar = std::make_shared<rt::DisplayObject>();
        addChild(scrollBar);
    }
    scrollBar->setX(listWidth - 5);
    rt::Graphics& bar = scrollBar->graphics();
    bar.clear();
    // The bar takes the same share of the area as the area takes of the content: 800 over 2000
    // gives 800 / 2000 * 800 = 320.
    if (scrollAreaHeight < scrollListHeight) {
        bar.lineStyle(1, 0x5C5C5C, 0);
        bar.beginFill(0x505050, 0);
        bar.drawRoundRect(0, 0, 4, scrollAreaHeight / scrollListHeight * scrollAreaHeight, 6, 6);
        bar.endFill();
        scrollBar->setAlpha(0);
    }
}

void TouchList::addListItems(const std::shared_ptr<rt::DisplayObject>& item)
{
    // Before the control is put on screen there is no list to hold the item.
    if (!list || !item)
        return;
    // The content height so far is the new row's top. With a gap of 20, rows of 130 land at 0 and
    // 150, and the total becomes 300, which includes the gap after the last row.
    item->setY(scrollListHeight);
    listenToItem(*item);
    scrollListHeight = scrollListHeight + item->height() + verticalGap;
    list->addChild(item);
    createScrollBar();
}

void TouchList::addListItem(const std::shared_ptr<ITouchListItemRenderer>& renderer)
{
    auto item = std::dynamic_pointer_cast<rt::DisplayObject>(renderer);
    if (!list || !item)
        return;
    item->setY(scrollListHeight);
    listenToItem(*item);
    // The width must be set before the height is read, since a renderer's height may follow from
    // its width. Unlike addListItems, no gap is added.
    renderer->setItemWidth(listWidth);
    scrollListHeight = scrollListHeight + item->height();
    list->addChild(item);
    createScrollBar();
}

void TouchList::removeListItem(int index)
{
    if (!list)
        return;
    if (auto item = list->removeChildAt(index))
        stopListeningToItem(*item);
}

void TouchList::removeListItems()
{
    tapDelayTime = 0;
    if (listTimer)
        listTimer->stop();
    isTouching = false;
    scrollAreaHeight = 0;
    // With the content height back at 0, the next row added is placed at the top again.
    scrollListHeight = 0;
    if (!list)
        return;
    while (list->numChildren() > 0) {
        if (auto item = list->removeChildAt(0))
            stopListeningToItem(*item);
    }
}

void TouchList::resize(double width, double height)
{
    listWidth = width;
    listHeight = height;
    scrollAreaHeight = height;
    creatList();
    createScrollBar();
    // A copy: a renderer that changes the tree while it takes its width must not break the walk.
    auto items = list->children();
    for (const auto& item : items)
        if (auto* renderer = dynamic_cast<ITouchListItemRenderer*>(item.get()))
            renderer->setItemWidth(width);
}

void TouchList::listenToItem(rt::DisplayObject& item)
{
    itemListeners[&item] = { item.listen(ListItemEvent::ITEM_SELECTED, [this](Event& e) { handleItemSelected(e); }),
        item.listen(ListItemEvent::ITEM_PRESS, [this](Event& e) { handleItemPress(e); }) };
}

// The map is keyed by the row's address, so the entry has to go when the row leaves the list,
// before another object can have that address.
void TouchList::stopListeningToItem(rt::DisplayObject& item) { itemListeners.erase(&item); }

double TouchList::pointerY(const Event& event) const
{
    // Measured in the control's own coordinates, not the moving list's, so that scrolling the list
    // does not alter the reading.
    if (const auto* pointer = dynamic_cast<const PointerEvent*>(&event))
        return globalToLocal(pointer->stagePoint()).y;
    return pointerPosition().y;
}

void TouchList::watchStage()
{
    rt::Stage* s = stage();
    if (!s)
        return;
    // Events that land on the control reach it before the stage and are handled there.
    auto outside = [this](const Event& e) {
        auto* target = dynamic_cast<rt::DisplayObject*>(e.target());
        return !target || !contains(target);
    };
    stageMove = s->listen(PointerEvent::MOVE, [this, outside](Event& e) {
        if (outside(e))
            onMouseMove(e);
    });
    stageUp = s->listen(PointerEvent::UP, [this, outside](Event& e) {
        if (outside(e))
            onMouseUp(e);
    });
    // Leaving the stage ends the gesture like a release, wherever the pointer was, since no UP
    // need follow.
    stageLeave = s->listen(PointerEvent::LEAVE, [this](Event& e) { onMouseUp(e); });
}

void TouchList::unwatchStage()
{
    stageMove.reset();
    stageUp.reset();
    stageLeave.reset();
}

void TouchList::onMouseDown(Event& event)
{
    onMove = listen(PointerEvent::MOVE, [this](Event& e) { onMouseMove(e); });
    onUp = listen(PointerEvent::UP, [this](Event& e) { onMouseUp(e); });
    // No further press is taken until onMouseUp listens again, so the start values below belong to
    // one gesture.
    onDown.reset();
    watchStage();
    pressBecameDrag_ = false;
    inertiaY = 0;
    firstY = pointerY(event);
    // The first step of a drag is measured from the press, not from an earlier gesture's end.
    lastY = firstY;
    listY = list->y();
    // These limit the finger's travel, not the list's position. With the list at -300, an area of
    // 800 and content of 2000, travel runs from -900 to 300, which takes the list from -1200 to 0.
    // Content shorter than the area gives both limits the same value.
    minY = std::min(-listY, listHeight - scrollListHeight - listY);
    maxY = -listY;
}

void TouchList::onMouseMove(Event& event)
{
    const double y = pointerY(event);
    totalY = y - firstY;
    if (std::abs(totalY) > scrollRatio) {
        isTouching = true;
        pressBecameDrag_ = true;
    }
    if (!isTouching) {
        // Kept up to date so that diffY is always the finger's latest step.
        lastY = y;
        return;
    }
    diffY = y - lastY;
    lastY = y;
    if (totalY < minY)
        totalY = minY - std::sqrt(minY - totalY);
    // Past a limit only the square root of the excess counts, which feels like resistance: travel
    // of 400 against a limit of 300 becomes 310.
    if (totalY > maxY)
        totalY = maxY + std::sqrt(totalY - maxY);
    list->setY(listY + totalY);
    onTapDisabled();
}

void TouchList::onMouseUp(Event&)
{
    unwatchStage();
    onMove.reset();
    onUp.reset();
    if (!onDown.active())
        onDown = listen(PointerEvent::DOWN, [this](Event& e) { onMouseDown(e); });
    if (isTouching) {
        isTouching = false;
        // The last step of the drag becomes the glide's speed per tick. A press that never became
        // a drag keeps the 0 set in onMouseDown.
        inertiaY = diffY;
    }
    onTapDisabled();
}

void TouchList::raiseScrollBar()
{
    if (scrollBar->alpha() < 1)
        scrollBar->setAlpha(std::min(1.0, scrollBar->alpha() + 0.1));
    updateScrollBarY();
}

void TouchList::updateScrollBarY()
{
    // With no content the quotient has no value; the bar, which never shows, stays at the top.
    const double ratio = scrollListHeight > 0 ? std::min(1.0, -list->y() / scrollListHeight) : 0.0;
    // At the end of 2000 of content in an area of 800, the list is at -1200 and the bar at 0.6 *
    // 800 = 480; its length of 320 then reaches exactly 800.
    scrollBar->setY(listHeight * ratio);
}

void TouchList::onListTimer()
{
    if (tapEnabled)
        onTapDelay();
    // A selected item may have taken the control off the screen.
    if (spent)
        return;
    if (isTouching) {
        raiseScrollBar();
        return;
    }
    double position = list->y();
    if (position > 0) {
        inertiaY = 0;
        // Pulled below the top, the list keeps 30% of its offset each tick: 10, 3, then 0.9, which
        // snaps to 0.
        position = position * 0.3;
        if (position < 1)
            position = 0;
    } else if (scrollListHeight >= listHeight && position < listHeight - scrollListHeight) {
        inertiaY = 0;
        // Past the end a tenth of the distance is made up each tick, and the last unit or less in
        // one step, so the list lands on the limit instead of only approaching it.
        double d = listHeight - scrollListHeight - position;
        if (d > 1)
            d = d * 0.1;
        position = position + d;
    } else if (scrollListHeight < listHeight && position < 0) {
        inertiaY = 0;
        position = position * 0.8;
        if (position > -1)
            position = 0;
    }
    if (std::abs(inertiaY) > 1) {
        // A glide may overshoot an end here; the next tick finds the list out of range, clears the
        // inertia and starts the pull back.
        position = position + inertiaY;
        inertiaY = inertiaY * 0.9;
    } else {
        inertiaY = 0;
    }
    list->setY(position);
    if (inertiaY != 0)
        raiseScrollBar();
    else if (scrollBar->alpha() > 0)
        scrollBar->setAlpha(std::max(0.0, scrollBar->alpha() - 0.1));
}

rt::Rect TouchList::contentBounds() const
{
    // Measuring the control, and every container above it, must not walk the whole content.
    // The bar is left out: it is drawn transparent and never shows.
    rt::Rect shown = graphics().bounds();
    // The pointer outlives destroy, so the parent is checked as well: a control taken down has no
    // area.
    if (listHitArea && listHitArea->parent() == this)
        shown = shown.united({ 0, 0, listWidth, listHeight });
    return shown;
}

bool TouchList::hitTestContent(rt::Point local) const
{
    // The whole area takes presses, gaps between rows included, while rows scrolled outside it
    // take none.
    return listHitArea && listHitArea->parent() == this && rt::Rect { 0, 0, listWidth, listHeight }.contains(local);
}

// The bar's alpha serves as the motion flag. Ticks raise it during a drag or glide and lower it by
// 0.1 afterwards, so after a long glide taps count again only about ten ticks later. The
// comparison with exactly 0 relies on the clamp in onListTimer.
bool TouchList::atRest() const { return scrollBar && scrollBar->alpha() == 0; }

void TouchList::handleItemPress(Event& event)
{
    auto* itemEvent = dynamic_cast<ListItemEvent*>(&event);
    if (!itemEvent || !itemEvent->renderer) {
        // Outside the contract: the control's own listeners must not see it either.
        event.stopPropagation();
        return;
    }
    if (tapItem)
        tapItem->unselectItem();
    event.stopPropagation();
    tapItem = itemEvent->renderer;
    // While the list still moves or the bar fades, a press only remembers the row and starts no
    // delay towards selectItem.
    if (atRest()) {
        tapDelayTime = 0;
        tapEnabled = true;
    }
}

// Runs only while tapEnabled is set, which handleItemPress does after storing a renderer, so
// tapItem is not null here.
void TouchList::onTapDelay()
{
    tapDelayTime = tapDelayTime + 1;
    if (tapDelayTime > maxTapDelayTime) {
        // Held here: the item's handler may replace tapItem while it runs.
        auto item = tapItem;
        item->selectItem();
        tapDelayTime = 0;
        tapEnabled = false;
    }
}

void TouchList::onTapDisabled()
{
    if (!tapItem)
        return;
    auto item = tapItem;
    item->unselectItem();
    tapEnabled = false;
    tapDelayTime = 0;
}

void TouchList::handleItemSelected(Event& event)
{
    event.stopPropagation();
    auto* itemEvent = dynamic_cast<ListItemEvent*>(&event);
    if (!itemEvent || !itemEvent->renderer)
        return;
    tapItem = itemEvent->renderer;
    if (!atRest())
        return;
    // Cancels a pending delay, so that a quick tap is not followed by a late selectItem from the
    // timer.
    tapDelayTime = 0;
    tapEnabled = false;
    auto item = tapItem;
    item->unselectItem();
    ListItemEvent selected(ListItemEvent::ITEM_SELECTED, item);
    dispatchEvent(selected);
}
