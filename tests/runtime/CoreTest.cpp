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

} // namespace
