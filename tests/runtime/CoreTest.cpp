#include <gtest/gtest.h>

#include "runtime/Container.h"
#include "runtime/Stage.h"

using namespace rt;

namespace {

std::shared_ptr<DisplayObject> box(double x, double y, double w, double h)
{
    auto o = std::make_shared<DisplayObject>();
    o->graphics().beginFill(0xFF0000);
    o->graphics().drawRect(0, 0, w, h);
    o->setPosition(x, y);
    return o;
}

double bottom(const DisplayObject& o) { return o.contentBounds().bottom(); }

// A container's measured extent is kept between changes; every kind of change inside it
// must show in the next measurement, on the stage or off it.
TEST(ContainerBounds, FollowEveryChangeBelow)
{
    for (bool onStage : { false, true }) {
        auto stage = std::make_shared<Stage>();
        auto outer = std::make_shared<Container>();
        auto inner = std::make_shared<Container>();
        auto a = box(0, 0, 100, 50);
        inner->addChild(a);
        outer->addChild(inner);
        if (onStage)
            stage->addChild(outer);
        EXPECT_EQ(bottom(*outer), 50);

        a->setY(100); // a child moves
        EXPECT_EQ(bottom(*outer), 150);
        a->graphics().drawRect(0, 0, 100, 300); // a drawing grows
        EXPECT_EQ(bottom(*outer), 400);
        auto b = box(0, 500, 10, 10);
        inner->addChild(b); // a child arrives
        EXPECT_EQ(bottom(*outer), 510);
        inner->removeChild(b.get()); // and leaves
        EXPECT_EQ(bottom(*outer), 400);
        inner->setScaleY(0.5); // a container is scaled
        EXPECT_EQ(bottom(*outer), 200);
        EXPECT_EQ(bottom(*inner), 400) << "its own extent is unchanged";
    }
}

TEST(Listeners, RemovingAllLetsGoOfWhatTheyHold)
{
    auto holder = std::make_shared<Container>();
    auto button = std::make_shared<Container>();
    holder->addChild(button);
    // A handler that holds its own container: a cycle until the listeners go.
    button->addEventListener("tap", [holder](Event&) { holder->setVisible(false); });
    std::weak_ptr<Container> watch = holder;
    button->removeAllEventListeners();
    button.reset();
    holder.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(Pointer, PositionInAScaledAndMovedContainer)
{
    auto stage = std::make_shared<Stage>();
    auto holder = std::make_shared<Container>();
    holder->setPosition(100, 200);
    holder->setScale(2);
    stage->addChild(holder);
    auto inner = box(10, 20, 50, 50);
    holder->addChild(inner);
    stage->pointerMove({ 300, 500 });
    EXPECT_DOUBLE_EQ(holder->pointerPosition().x, 100);
    EXPECT_DOUBLE_EQ(holder->pointerPosition().y, 150);
    EXPECT_DOUBLE_EQ(inner->pointerPosition().x, 90);
    EXPECT_DOUBLE_EQ(inner->pointerPosition().y, 130);
}

TEST(Pointer, DragFollowsThePointerWithinItsRectangle)
{
    auto stage = std::make_shared<Stage>();
    auto view = std::make_shared<Container>();
    view->setScale(2); // the dragged item moves in its container's units
    stage->addChild(view);
    auto map = box(0, 0, 400, 300);
    view->addChild(map);

    stage->pointerDown({ 100, 100 });
    map->startDrag(Rect { -200, -100, 200, 100 }); // x in [-200, 0], y in [-100, 0]
    stage->pointerMove({ 60, 80 });
    EXPECT_DOUBLE_EQ(map->x(), -20);
    EXPECT_DOUBLE_EQ(map->y(), -10);
    stage->pointerMove({ -1000, 900 }); // far beyond the limits
    EXPECT_DOUBLE_EQ(map->x(), -200);
    EXPECT_DOUBLE_EQ(map->y(), 0);
    map->stopDrag();
    stage->pointerMove({ 100, 100 });
    EXPECT_DOUBLE_EQ(map->x(), -200) << "a stopped drag no longer follows";
}

} // namespace
