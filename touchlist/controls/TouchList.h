#pragma once

#include <map>
#include <memory>
#include <utility>

#include "runtime/Container.h"
#include "runtime/ListenerHandle.h"
#include "runtime/Timer.h"

class ITouchListItemRenderer;

// A vertical column of items inside a fixed area that follows the finger, glides on after a
// flick and springs back when pulled past either end. Only `list` moves; its y is the scroll
// position. Everything is made when the control is first put on screen and released when it
// is taken off, after which the control is spent.
class TouchList : public rt::Container {
public:
    TouchList(double width, double height, double verticalGap);

    // Appends any display item below the last one, with verticalGap after it.
    void addListItems(const std::shared_ptr<rt::DisplayObject>& item);
    // Appends an item renderer at the list's width, with no gap.
    void addListItem(const std::shared_ptr<ITouchListItemRenderer>& renderer);
    // Takes out the item at that position; the others keep their places, so its band stays empty.
    void removeListItem(int index);
    // Empties the list and stops the ticks for good.
    void removeListItems();
    void resize(double width, double height);

    // The area: content outside it is masked off and never shows.
    [[nodiscard]] rt::Rect contentBounds() const override;
    // The whole area takes presses, so that a drag can start in a gap or below the last item.
    [[nodiscard]] bool hitTestContent(rt::Point local) const override;

    // The content: exactly the appended items, in append order. Null until put on screen.
    std::shared_ptr<rt::Container> list;
    // True while a drag is under way.
    bool isTouching = false;
    // True from the move that made the present press a drag until the next press: a press
    // that has become a drag of the list is a tap on nothing in it, also at its release,
    // after isTouching has turned false again.
    [[nodiscard]] bool pressBecameDrag() const { return pressBecameDrag_; }
    // Space left below each item appended with addListItems.
    double verticalGap;

protected:
    void onMouseDown(rt::Event& event);
    void onMouseMove(rt::Event& event);
    void onMouseUp(rt::Event& event);

    void handleItemPress(rt::Event& event);
    void handleItemSelected(rt::Event& event);
    void onTapDelay();
    void onTapDisabled();

private:
    friend class TouchListProbe; // tests read the gesture and tap state

    void init();
    void destroy();
    void creatList();
    void createScrollBar();
    void onListTimer();
    void listenToItem(rt::DisplayObject& item);
    void stopListeningToItem(rt::DisplayObject& item);
    [[nodiscard]] bool atRest() const;
    [[nodiscard]] double pointerY(const rt::Event& event) const;
    void updateScrollBarY();
    void raiseScrollBar();
    // A gesture also takes the moves and the release that land outside the control.
    void watchStage();
    void unwatchStage();

    double listWidth;
    double listHeight;
    double scrollAreaHeight;
    double scrollListHeight = 0;
    std::shared_ptr<rt::DisplayObject> listHitArea;
    std::shared_ptr<rt::DisplayObject> scrollBar;
    std::unique_ptr<rt::Timer> listTimer;

    double firstY = 0, lastY = 0, listY = 0, diffY = 0, inertiaY = 0, minY = 0, maxY = 0;
    double totalY = 0;
    double scrollRatio = 40;

    std::shared_ptr<ITouchListItemRenderer> tapItem;
    bool tapEnabled = false;
    double tapDelayTime = 0;
    double maxTapDelayTime = 5;

    bool spent = false;
    bool pressBecameDrag_ = false;

    // Every listener the control has on itself, its items and the stage ends with it.
    rt::ListenerHandle onAdded, onRemoved, onDown, onMove, onUp;
    rt::ListenerHandle stageMove, stageUp, stageLeave;
    std::map<const rt::DisplayObject*, std::pair<rt::ListenerHandle, rt::ListenerHandle>> itemListeners;
};
