/*
 * Drives small display trees with simulated presses, moves and releases, and with adding and
 * removing, then checks which listeners ran, in what order and for which target. Many cases share
 * one four-level Tree whose recorder appends a "listener<target" string per call, so comparing one
 * vector covers order and target together. Points go to the stage in stage coordinates, and the
 * stage finds the object under them. The handle tests at the end need no stage: they dispatch a
 * plain "ping" at a single object and count the calls.
 */
#include <gtest/gtest.h>

#include "runtime/Button.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"

using namespace rt;

namespace {

// The rectangle is drawn from the object's own origin and the object is then moved to (x, y), so a
// hit depends on both position and drawing. The colour is arbitrary, as no check here reads
// pixels.
std::shared_ptr<DisplayObject> box(const std::string& name, double x, double y, double w, double h)
{
    auto o = std::make_shared<DisplayObject>();
    o->setName(name);
    o->setPosition(x, y);
    o->graphics().beginFill(0x808080);
    o->graphics().drawRect(0, 0, w, h);
    o->graphics().endFill();
    return o;
}

std::shared_ptr<Container> container(const std::string& name)
{
    auto c = std::make_shared<Container>();
    c->setName(name);
    return c;
}

// stage > outer > inner > leaf, with the leaf at (100, 100)-(200, 200).
struct Tree {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<Container> outer = container("outer");
    std::shared_ptr<Container> inner = container("inner");
    std::shared_ptr<DisplayObject> leaf = box("leaf", 100, 100, 100, 100);
    // One entry per listener call, in call order: "inner<leaf" means inner's listener ran for an
    // event whose target was leaf.
    std::vector<std::string> seen;

    Tree()
    {
        stage->setName("stage");
        stage->addChild(outer);
        outer->addChild(inner);
        inner->addChild(leaf);
    }
    // The listeners capture this and a raw object pointer. The Tree must therefore stay in place
    // once recording has begun, and the raw pointer keeps an object from owning itself through its
    // own listener.
    void record(const std::string& type)
    {
        for (DisplayObject* o :
            std::initializer_list<DisplayObject*> { leaf.get(), inner.get(), outer.get(), stage.get() })
            o->addEventListener(type, [this, o](Event& e) {
                // The event's target has a more general type, so it is cast back to read its name;
                // a target that is no display object shows up as "?".
                auto* target = dynamic_cast<DisplayObject*>(e.target());
                seen.push_back(o->name() + "<" + (target ? target->name() : "?"));
            });
    }
};

} // namespace

TEST(Events, PressBubblesFromTheDeepestObjectUpThroughItsContainers)
{
    Tree t;
    t.record(PointerEvent::DOWN);
    // The point is the middle of leaf. The containers sit at the origin and draw nothing
    // themselves, so leaf's stage position is simply its own (100, 100).
    t.stage->pointerDown({ 150, 150 });
    EXPECT_EQ(t.seen, (std::vector<std::string> { "leaf<leaf", "inner<leaf", "outer<leaf", "stage<leaf" }));
}

TEST(Events, ListenerThatStopsEndsTheWalkAfterItsObject)
{
    Tree t;
    t.record(PointerEvent::DOWN);
    // Outer and stage come later in the walk than inner, so they add no entry and two of the four
    // possible strings remain.
    t.inner->addEventListener(PointerEvent::DOWN, [](Event& e) { e.stopPropagation(); });
    t.stage->pointerDown({ 150, 150 });
    // The stopping object still finishes its own listeners.
    EXPECT_EQ(t.seen, (std::vector<std::string> { "leaf<leaf", "inner<leaf" }));
}

TEST(Events, ListenerThatRemovesItsObjectDoesNotBreakTheWalk)
{
    Tree t;
    t.record(PointerEvent::DOWN);
    // A raw pointer, because leaf owns this listener and the test still owns leaf: a shared
    // pointer captured here would keep outer alive and the expiry check at the end would fail.
    DisplayObject* outerRaw = t.outer.get();
    t.leaf->addEventListener(PointerEvent::DOWN, [outerRaw](Event&) { outerRaw->removeFromParent(); });
    std::weak_ptr<Container> outer = t.outer;
    // Letting go of these two leaves the tree as their only owner. Removing outer in the middle of
    // the walk would then free both, unless the walk itself holds the objects it still has to
    // visit.
    t.outer.reset();
    t.inner.reset();
    t.stage->pointerDown({ 150, 150 });
    // All four objects are still called, although outer left the stage during the first call. The
    // expiry check adds that the walk's hold on them ends with the walk.
    EXPECT_EQ(t.seen.size(), 4u);
    EXPECT_TRUE(outer.expired());
}

TEST(Events, TapOnlyWhenPressAndReleaseLandOnTheSameObject)
{
    struct Case {
        const char* name;
        Point press, release;
        bool tapOnLeaf;
    };
    // Leaf covers 100 to 200 on both axes, so (110, 110) and (190, 190) are both on it, while x =
    // 250 is 50 past its right edge.
    const Case cases[] = {
        { "same point", { 150, 150 }, { 150, 150 }, true },
        { "moved within the object", { 110, 110 }, { 190, 190 }, true },
        { "released outside", { 150, 150 }, { 250, 150 }, false },
        { "pressed outside, released on it", { 250, 150 }, { 150, 150 }, false },
    };
    for (const auto& c : cases) {
        // A new tree for each case, so that neither a pending press nor a recorded string carries
        // over to the next one.
        Tree t;
        t.record(PointerEvent::TAP);
        t.stage->pointerDown(c.press);
        t.stage->pointerMove(c.release);
        t.stage->pointerUp(c.release);
        // A tap on leaf starts its walk there, so the first entry is enough to tell. A tap with
        // another target would begin with another name and does not count.
        bool leafTapped = !t.seen.empty() && t.seen.front() == "leaf<leaf";
        EXPECT_EQ(leafTapped, c.tapOnLeaf) << c.name;
    }
}

TEST(Events, PointerLeavingCancelsThePendingTap)
{
    Tree t;
    t.record(PointerEvent::TAP);
    t.stage->pointerDown({ 150, 150 });
    // Press and release are at one point, which gives a tap in the test above; the leave between
    // them is the only thing that can prevent it.
    t.stage->pointerLeave();
    t.stage->pointerUp({ 150, 150 });
    EXPECT_TRUE(t.seen.empty());
}

TEST(Events, NoticesReachTheObjectAndItsDescendantsBeforeAddAndRemoveReturn)
{
    Tree t;
    auto branch = container("branch");
    auto twig = box("twig", 0, 0, 10, 10);
    branch->addChild(twig);
    std::vector<std::string> seen;
    // The cast gives both pointers one type, which a braced list in a range loop needs.
    for (auto* o : { static_cast<DisplayObject*>(branch.get()), twig.get() }) {
        // The pointer o is captured by value because the loop variable is gone by the time the
        // listener runs; seen outlives the calls and is captured by reference.
        o->addEventListener(Event::ADDED_TO_STAGE, [&, o](Event&) { seen.push_back("added " + o->name()); });
        o->addEventListener(Event::REMOVED_FROM_STAGE, [&, o](Event&) { seen.push_back("removed " + o->name()); });
    }
    // Off the stage nothing is put on screen.
    auto detached = container("detached");
    detached->addChild(branch);
    EXPECT_TRUE(seen.empty());

    // Branch moves here straight from the detached container. That parent was off the stage, so no
    // "removed" entry comes first, and the container is told before its child.
    t.inner->addChild(branch);
    EXPECT_EQ(seen, (std::vector<std::string> { "added branch", "added twig" }));
    seen.clear();
    t.inner->removeChild(branch.get());
    EXPECT_EQ(seen, (std::vector<std::string> { "removed branch", "removed twig" }));
}

TEST(Events, ButtonTakesTapsItselfAndLooksPressedUntilReleasedAnywhere)
{
    Tree t;
    auto button = std::make_shared<Button>();
    button->setName("go_btn");
    // With the button at (500, 500) this face covers (500, 500) to (700, 600), so a press at (550,
    // 550) lands on the face, yet the tap's target has to be the button.
    button->addChild(box("face", 0, 0, 200, 100));
    button->setPosition(500, 500);
    t.stage->addChild(button);
    int taps = 0;
    DisplayObject* tapTarget = nullptr;
    button->addEventListener(PointerEvent::TAP, [&](Event& e) {
        ++taps;
        tapTarget = dynamic_cast<DisplayObject*>(e.target());
    });

    t.stage->pointerDown({ 550, 550 });
    EXPECT_TRUE(button->pressed());
    t.stage->pointerUp({ 550, 550 });
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(tapTarget, button.get());

    t.stage->pointerDown({ 550, 550 });
    // The release is far from the button: the pressed look has to end all the same, while the tap
    // count stays at 1.
    t.stage->pointerUp({ 10, 10 });
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(taps, 1);
}

// A press on a long list lands on the row under it, whether the rows run top to bottom (and
// are looked up by place) or not; a child that reaches below its row still takes presses there.
TEST(Events, PressOnALongListFindsTheRowUnderThePoint)
{
    for (bool topDown : { true, false }) {
        auto stage = std::make_shared<Stage>();
        stage->setName("stage"); // what takes a press that lands on nothing
        auto holder = container("holder");
        holder->setPosition(20, 100);
        holder->setScale(0.5);
        auto list = container("list");
        holder->addChild(list);
        stage->addChild(holder);
        for (int n = 0; n < 200; ++n) {
            // Bottom up adds row 199 first and row 0 last. The places stay the same, but the order
            // of children, and so which one is drawn on top, is reversed.
            int i = topDown ? n : 199 - n;
            auto row = container("row " + std::to_string(i));
            row->addChild(box("bg " + std::to_string(i), 0, 0, 1000, 50));
            if (i == 7)
                row->addChild(box("badge", 0, 40, 100, 40)); // into the gap and row 8
            // Rows are 60 apart and 50 high, leaving gaps of 10. Row 7 starts at 420, so its badge
            // covers 460 to 500: the gap from 470 to 480 and the first 20 of row 8.
            row->setY(i * 60);
            list->addChild(row);
        }
        // Converts a y in the list to a stage point through the holder's offset and scale: 475
        // becomes 100 + 475 * 0.5 = 337.5. The x is 10 inside the rows, within the badge's width.
        auto at = [&](double localY) {
            auto hit = stage->hitTarget({ 20 + 10 * 0.5, 100 + localY * 0.5 });
            return hit ? hit->name() : std::string();
        };
        SCOPED_TRACE(topDown ? "top down" : "bottom up");
        EXPECT_EQ(at(10), "bg 0");
        EXPECT_EQ(at(60 * 150 + 25), "bg 150");
        EXPECT_EQ(at(475), "badge");
        EXPECT_EQ(at(490), topDown ? "bg 8" : "badge"); // the later drawn is on top
        // Row 8 ends at 480 + 50 = 530 and row 9 starts at 540, so 535 is in a gap the badge does
        // not reach.
        EXPECT_EQ(at(535), "stage");
        EXPECT_EQ(at(60 * 199 + 49), "bg 199");
        EXPECT_EQ(at(60 * 200 + 5), "stage");
    }
}

namespace {

TEST(ListenerHandle, RemovesItsListenerWhenDestroyedOrReset)
{
    auto object = std::make_shared<rt::DisplayObject>();
    int calls = 0;
    {
        rt::ListenerHandle handle = object->listen("ping", [&](rt::Event&) { ++calls; });
        rt::Event ping("ping");
        object->dispatchEvent(ping);
        EXPECT_TRUE(handle.active());
    }
    rt::Event ping("ping");
    object->dispatchEvent(ping);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(object->hasEventListener("ping"));

    rt::ListenerHandle moved;
    {
        rt::ListenerHandle first = object->listen("ping", [&](rt::Event&) { ++calls; });
        // The emptied first handle is destroyed at the end of this block and must not take the
        // listener with it.
        moved = std::move(first);
    }
    object->dispatchEvent(ping);
    EXPECT_EQ(calls, 2); // the moved-to handle still holds it
    moved.reset();
    object->dispatchEvent(ping);
    EXPECT_EQ(calls, 2);
}

TEST(ListenerHandle, OutlivingTheObjectOrEndingItsOwnListenerIsHarmless)
{
    rt::ListenerHandle late;
    {
        auto object = std::make_shared<rt::DisplayObject>();
        // The object dies at the end of this block, before its handle, so the handle must notice
        // that without reaching into it.
        late = object->listen("ping", [](rt::Event&) {});
    }
    EXPECT_FALSE(late.active());
    late.reset(); // the object is gone: nothing to do

    auto object = std::make_shared<rt::DisplayObject>();
    int calls = 0;
    // Declared before it is assigned so that the listener can capture it by reference and find the
    // finished handle when it runs.
    rt::ListenerHandle self;
    self = object->listen("ping", [&](rt::Event&) {
        ++calls;
        self.reset(); // a listener that ends itself while it runs
    });
    rt::Event ping("ping");
    // The reset happens inside this dispatch, so the function must stay usable until it returns;
    // the second dispatch then finds no listener and the count stays at 1.
    object->dispatchEvent(ping);
    object->dispatchEvent(ping);
    EXPECT_EQ(calls, 1);
}

} // namespace
