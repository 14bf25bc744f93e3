// The real window over a stage, driven by Qt's own test events: what the stage receives, and
// where in layout pixels, at the default size and at one whose sides scale differently.

// Mouse events go the way the windowing system's do (through the window's QWindow, where Qt
// tells double clicks), not straight to the widget.
#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QTouchEvent>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "bin/ScreenTable.h"
#include "platform/Application.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"
#include "runtime/Window.h"
#include "tests/support/AppFixture.h"

using namespace rt;

namespace {

struct Seen {
    std::string type;
    Point at;
    std::string target;
};

// The window shown offscreen at a size, over a stage that records each pointer event it
// receives. One object, "target", covers the layout's lower right, so that a point scaled on
// the wrong side misses it.
struct WindowFixture {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<DisplayObject> target = std::make_shared<DisplayObject>();
    std::unique_ptr<Window> window;
    std::vector<Seen> seen;
    std::vector<ListenerHandle> listeners;

    explicit WindowFixture(QSize size)
    {
        target->setName("target");
        target->setPosition(800, 1500);
        target->graphics().beginFill(0x3F4198);
        target->graphics().drawRect(0, 0, 200, 300);
        target->graphics().endFill();
        stage->addChild(target);
        for (const char* type :
            { PointerEvent::DOWN, PointerEvent::MOVE, PointerEvent::UP, PointerEvent::TAP, PointerEvent::LEAVE })
            listeners.push_back(stage->listen(type, [this](Event& e) {
                auto* pointer = dynamic_cast<PointerEvent*>(&e);
                auto* on = dynamic_cast<DisplayObject*>(e.target());
                seen.push_back({ e.type(), pointer ? pointer->stagePoint() : Point {}, on ? on->name() : "" });
            }));
        window = std::make_unique<Window>(*stage);
        window->resize(size);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_EQ(window->size(), size);
        // Showing the window may report the pointer entering or leaving; only what follows counts.
        seen.clear();
    }
    ~WindowFixture()
    {
        listeners.clear();
        window.reset();
    }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    // The mouse rests there before a test presses: Qt reports a press away from where the
    // mouse was as a move there first.
    void mouseAt(QPoint at)
    {
        QTest::mouseMove(window.get(), at);
        seen.clear();
    }

    [[nodiscard]] std::vector<std::string> types() const
    {
        std::vector<std::string> out;
        for (const auto& s : seen)
            out.push_back(s.type);
        return out;
    }
};

void expectAt(const Seen& seen, const std::string& type, Point at)
{
    EXPECT_EQ(seen.type, type);
    EXPECT_NEAR(seen.at.x, at.x, 1e-6) << type;
    EXPECT_NEAR(seen.at.y, at.y, 1e-6) << type;
}

// A press and a release at that layout point, and the tap they make on the target.
void expectTapOnTarget(const WindowFixture& f, Point at)
{
    ASSERT_EQ(f.types(), (std::vector<std::string> { "pointerDown", "pointerUp", "tap" }));
    expectAt(f.seen[0], "pointerDown", at);
    expectAt(f.seen[1], "pointerUp", at);
    EXPECT_EQ(f.seen[2].target, "target");
}

// Window points and the layout points they stand for, worked out by hand: x scales by
// 1080 / width and y by 1920 / height, each on its own.
struct SizeCase {
    const char* name;
    QSize size;
    QPoint onTarget; // inside the target, which spans layout (800, 1500) to (1000, 1800)
    Point onTargetInLayout;
    QPoint elsewhere;
    Point elsewhereInLayout;
};

const SizeCase SIZES[] = {
    { "Default540x960", { 540, 960 }, { 450, 825 }, { 900, 1650 }, { 135, 240 }, { 270, 480 } },
    { "Odd1080x1000", { 1080, 1000 }, { 900, 860 }, { 900, 1651.2 }, { 270, 250 }, { 270, 480 } },
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class WindowInput : public testing::TestWithParam<SizeCase> { };

TEST_P(WindowInput, ClickIsAPressAndReleaseAtItsLayoutPointAndATapOnWhatIsThere)
{
    const SizeCase& c = GetParam();
    WindowFixture f(c.size);
    f.mouseAt(c.onTarget);
    QTest::mousePress(f.window.get(), Qt::LeftButton, {}, c.onTarget);
    QTest::mouseRelease(f.window.get(), Qt::LeftButton, {}, c.onTarget);
    expectTapOnTarget(f, c.onTargetInLayout);
}

TEST_P(WindowInput, TwoQuickClicksAreTwoTaps)
{
    const SizeCase& c = GetParam();
    WindowFixture f(c.size);
    f.mouseAt(c.onTarget);
    QTest::mouseDClick(f.window.get(), Qt::LeftButton, {}, c.onTarget);
    EXPECT_EQ(
        f.types(), (std::vector<std::string> { "pointerDown", "pointerUp", "tap", "pointerDown", "pointerUp", "tap" }));
}

TEST_P(WindowInput, MouseDragMovesThePointerAndEndsWhereItIsReleased)
{
    const SizeCase& c = GetParam();
    WindowFixture f(c.size);
    const QPoint halfway = (c.onTarget + c.elsewhere) / 2;
    f.mouseAt(c.onTarget);
    QTest::mousePress(f.window.get(), Qt::LeftButton, {}, c.onTarget);
    QTest::mouseMove(f.window.get(), halfway);
    QTest::mouseMove(f.window.get(), c.elsewhere);
    QTest::mouseRelease(f.window.get(), Qt::LeftButton, {}, c.elsewhere);
    // Released away from where it was pressed: no tap.
    ASSERT_EQ(f.types(), (std::vector<std::string> { "pointerDown", "pointerMove", "pointerMove", "pointerUp" }));
    expectAt(f.seen[0], "pointerDown", c.onTargetInLayout);
    expectAt(f.seen[2], "pointerMove", c.elsewhereInLayout);
    expectAt(f.seen[3], "pointerUp", c.elsewhereInLayout);
}

TEST_P(WindowInput, TouchIsThePointerAndTheMouseQtMakesFromItIsNot)
{
    const SizeCase& c = GetParam();
    WindowFixture f(c.size);
    QPointingDevice* screen = QTest::createTouchDevice();
    // Where the touch is not taken, or by the platform's own doing, a touch also arrives as
    // mouse events marked as made from it: the stage must see each touch once.
    auto madeMouse = [&](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, at, f.window->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {}, Qt::MouseEventSynthesizedByQt,
            screen);
        QApplication::sendEvent(f.window.get(), &event);
    };
    QTest::touchEvent(f.window.get(), screen).press(0, c.elsewhere);
    madeMouse(QEvent::MouseButtonPress, c.elsewhere);
    QTest::touchEvent(f.window.get(), screen).move(0, c.onTarget);
    madeMouse(QEvent::MouseMove, c.onTarget);
    QTest::touchEvent(f.window.get(), screen).release(0, c.onTarget);
    madeMouse(QEvent::MouseButtonRelease, c.onTarget);
    ASSERT_EQ(f.types(), (std::vector<std::string> { "pointerDown", "pointerMove", "pointerUp" }));
    expectAt(f.seen[0], "pointerDown", c.elsewhereInLayout);
    expectAt(f.seen[1], "pointerMove", c.onTargetInLayout);
    expectAt(f.seen[2], "pointerUp", c.onTargetInLayout);

    f.seen.clear();
    QTest::touchEvent(f.window.get(), screen).press(0, c.onTarget);
    QTest::touchEvent(f.window.get(), screen).release(0, c.onTarget);
    expectTapOnTarget(f, c.onTargetInLayout);
}

TEST_P(WindowInput, OnlyTheFirstFingerDrivesThePointer)
{
    const SizeCase& c = GetParam();
    WindowFixture f(c.size);
    QPointingDevice* screen = QTest::createTouchDevice();
    QTest::touchEvent(f.window.get(), screen).press(0, c.onTarget);
    QTest::touchEvent(f.window.get(), screen).stationary(0).press(1, c.elsewhere);
    QTest::touchEvent(f.window.get(), screen).stationary(0).move(1, c.elsewhere + QPoint(20, 20));
    QTest::touchEvent(f.window.get(), screen).release(0, c.onTarget).stationary(1);
    // The second finger, still down, neither moves the pointer nor lifts it again.
    QTest::touchEvent(f.window.get(), screen).move(1, c.elsewhere + QPoint(40, 40));
    QTest::touchEvent(f.window.get(), screen).release(1, c.elsewhere + QPoint(40, 40));
    expectTapOnTarget(f, c.onTargetInLayout);
}

// The system takes a touch away (a gesture of its own): the pointer leaves, and the next
// touch is a press again.
TEST_P(WindowInput, CancelledTouchLeavesAndTheNextTouchPressesAgain)
{
    const SizeCase& c = GetParam();
    WindowFixture f(c.size);
    QPointingDevice* screen = QTest::createTouchDevice();
    QTest::touchEvent(f.window.get(), screen).press(0, c.onTarget);
    QTouchEvent cancel(QEvent::TouchCancel, screen);
    QApplication::sendEvent(f.window.get(), &cancel);
    EXPECT_EQ(f.types(), (std::vector<std::string> { "pointerDown", "pointerLeave" }));

    f.seen.clear();
    QTest::touchEvent(f.window.get(), screen).press(1, c.onTarget);
    QTest::touchEvent(f.window.get(), screen).release(1, c.onTarget);
    expectTapOnTarget(f, c.onTargetInLayout);
}

TEST_P(WindowInput, LayoutAreaIsShownWhereItsPointsAreTaken)
{
    const SizeCase& c = GetParam();
    WindowFixture f(c.size);
    // A native view placed over the target's area covers the window points that reach it.
    const QRect shown = f.window->toWindow({ 800, 1500, 200, 300 });
    EXPECT_TRUE(shown.contains(c.onTarget))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    EXPECT_FALSE(shown.contains(c.elsewhere));
    // The frame shows the target's colour there too.
    const QImage frame = f.window->grabFrame();
    ASSERT_EQ(frame.size(), c.size);
    EXPECT_EQ(frame.pixelColor(c.onTarget).rgb() & 0xFFFFFF, 0x3F4198u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowInput, testing::ValuesIn(SIZES),
    [](const testing::TestParamInfo<SizeCase>& i) { return i.param.name; });

struct KeyCase {
    const char* name;
    Qt::Key key;
    const char* expected;
};

// Escape is the back key on a desktop, beside the phone's own back key.
const KeyCase KEYS[] = {
    { "Escape", Qt::Key_Escape, "back" },
    { "Back", Qt::Key_Back, "back" },
    { "Menu", Qt::Key_Menu, "menu" },
    { "Search", Qt::Key_Search, "search" },
    { "Letter", Qt::Key_A, "a" },
    { "Function", Qt::Key_F1, "f1" },
    { "Return", Qt::Key_Return, "return" },
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class WindowKeys : public testing::TestWithParam<KeyCase> { };

TEST_P(WindowKeys, KeyPressReachesTheHookByName)
{
    WindowFixture f({ 540, 960 });
    std::vector<std::string> pressed;
    f.window->setKeyHook([&](const std::string& name) { pressed.push_back(name); });
    QTest::keyClick(f.window.get(), GetParam().key);
    EXPECT_EQ(pressed, std::vector<std::string> { GetParam().expected });
    EXPECT_TRUE(f.seen.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, WindowKeys, testing::ValuesIn(KEYS), [](const testing::TestParamInfo<KeyCase>& i) { return i.param.name; });

// Escape in the window, wired as the app wires it, is the real host's back key.
TEST(WindowKeys, EscapeLeadsBackOnTheRealHost)
{
    AppFixture app;
    auto& application = platform::Application::instance();
    application.setArchitectureOverride("ARM");
    Main& host = app.startApp();
    Window window(*app.stage);
    window.setKeyHook([&application](const std::string& key) { application.pressKey(key); });
    host.showScreen(Screens::VENUE);
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(host.currentScreen(), Screens::VENUE);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(host.currentScreen(), Screens::HOME);
    EXPECT_EQ(app.exitCount(), 0);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(app.exitCount(), 1);
}

} // namespace
