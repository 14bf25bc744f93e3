#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Container.h"
#include "runtime/ManualClock.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"
#include "touchlist/controls/TouchList.h"
#include "touchlist/events/ListItemEvent.h"
#include "touchlist/renderers/ITouchListItemRenderer.h"

// Read access to the control's private state.
class TouchListProbe {
public:
    explicit TouchListProbe(const TouchList& list)
        : l(list)
    {
    }
    [[nodiscard]] double scrollListHeight() const { return l.scrollListHeight; }
    [[nodiscard]] double scrollAreaHeight() const { return l.scrollAreaHeight; }
    [[nodiscard]] double inertiaY() const { return l.inertiaY; }
    [[nodiscard]] bool tapEnabled() const { return l.tapEnabled; }
    [[nodiscard]] double tapDelayTime() const { return l.tapDelayTime; }
    [[nodiscard]] bool ticking() const { return l.listTimer && l.listTimer->running(); }
    [[nodiscard]] const std::shared_ptr<rt::DisplayObject>& scrollBar() const { return l.scrollBar; }
    [[nodiscard]] const std::shared_ptr<rt::DisplayObject>& listHitArea() const { return l.listHitArea; }
    [[nodiscard]] const std::shared_ptr<ITouchListItemRenderer>& tapItem() const { return l.tapItem; }

private:
    const TouchList& l;
};

// A plain row: a container with one filled rectangle.
inline std::shared_ptr<rt::Container> makeRow(double height, double width = 1080)
{
    auto row = std::make_shared<rt::Container>();
    row->graphics().beginFill(0x3F4198);
    row->graphics().drawRect(0, 0, width, height);
    row->graphics().endFill();
    return row;
}

// An item renderer that reports its press and its tap as the control expects, and writes what
// the control asks of it to a shared log ("select A", "unselect A").
class TestRenderer : public rt::Container, public ITouchListItemRenderer {
public:
    // With heightPerWidth > 0 the height follows the width, so the order of width and height shows.
    TestRenderer(std::string name, std::vector<std::string>* log, double height, double heightPerWidth = 0)
        : label(std::move(name))
        , calls(log)
        , fixedHeight(height)
        , heightPerWidth(heightPerWidth)
    {
        redraw();
        addEventListener(rt::PointerEvent::DOWN, [this](rt::Event&) { report(ListItemEvent::ITEM_PRESS); });
        addEventListener(rt::PointerEvent::TAP, [this](rt::Event&) { report(ListItemEvent::ITEM_SELECTED); });
    }

    [[nodiscard]] std::any data() const override { return data_; }
    void setData(std::any data) override { data_ = std::move(data); }
    [[nodiscard]] int index() const override { return index_; }
    void setIndex(int index) override { index_ = index; }
    [[nodiscard]] double itemWidth() const override { return width_; }
    void setItemWidth(double width) override
    {
        width_ = width;
        redraw();
    }
    [[nodiscard]] double itemHeight() const override { return fixedHeight; }
    void setItemHeight(double height) override { fixedHeight = height; }
    void selectItem() override { calls->push_back("select " + label); }
    void unselectItem() override { calls->push_back("unselect " + label); }

    void report(const char* type)
    {
        auto self = std::dynamic_pointer_cast<ITouchListItemRenderer>(shared_from_this());
        ListItemEvent event(type, self, true);
        dispatchEvent(event);
    }

private:
    void redraw()
    {
        graphics().clear();
        graphics().beginFill(0x7BA100);
        graphics().drawRect(0, 0, width_, heightPerWidth > 0 ? width_ * heightPerWidth : fixedHeight);
        graphics().endFill();
    }
    std::string label;
    std::vector<std::string>* calls;
    double fixedHeight;
    double heightPerWidth;
    double width_ = 1080;
    std::any data_;
    int index_ = 0;
};

// A stage with a placeholder at (0, 100), a test clock, and pointer input in the control's
// own coordinates.
class TouchListTest : public testing::Test {
protected:
    static constexpr double HOLDER_Y = 100;
    static constexpr double X = 540;

    TouchListTest()
    {
        holder->setY(HOLDER_Y);
        stage->addChild(holder);
    }

    // A control on screen whose content is rows of the given heights, appended with addListItems.
    std::shared_ptr<TouchList> makeList(
        double width, double height, double gap, const std::vector<double>& rowHeights = {})
    {
        auto list = std::make_shared<TouchList>(width, height, gap);
        holder->addChild(list);
        for (double h : rowHeights)
            list->addListItems(makeRow(h, width));
        return list;
    }
    // The Part's standard case: an area 800 high with content 2000 high (20 rows of 100).
    std::shared_ptr<TouchList> makeTallList() { return makeList(1080, 800, 0, std::vector<double>(20, 100)); }

    void tick(int n = 1) { clock.advance(33.0 * n); }
    void press(double y) { stage->pointerDown({ X, y + HOLDER_Y }); }
    void move(double y) { stage->pointerMove({ X, y + HOLDER_Y }); }
    void release(double y) { stage->pointerUp({ X, y + HOLDER_Y }); }
    // Press at `from`, then move to each point in turn.
    void drag(double from, const std::vector<double>& to)
    {
        press(from);
        for (double y : to)
            move(y);
    }

    rt::ManualClock clock;
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::shared_ptr<rt::Container> holder = std::make_shared<rt::Container>();
};
