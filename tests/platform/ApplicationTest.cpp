/*
 * Drives the one shared Application through key presses, activation and reset, and checks which
 * listeners run and when the exit hook fires. The fixture resets that instance around each test
 * and records exit codes in place of ending the process. A listener lives as long as its handle,
 * so the tests drop handles at awkward moments, even from inside a running callback. The last test
 * covers UrlOpener without the fixture.
 */
#include <QString>
#include <QSysInfo>
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/UrlOpener.h"
#include "tests/support/ScopedOverride.h"

using platform::Application;
using platform::KeyEvent;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application::instance().reset();
        Application::instance().setExitHook([this](int code) { exits.push_back(code); });
    }
    // The exit hook captures this fixture by pointer, so the shared instance is reset before the
    // fixture is destroyed.
    void TearDown() override { Application::instance().reset(); }
    std::vector<int> exits;
};

} // namespace

TEST_F(ApplicationTest, BackKeyExitsUnlessAHandlerPreventsIt)
{
    Application& app = Application::instance();
    EXPECT_FALSE(app.pressKey("back"));
    EXPECT_EQ(exits, std::vector<int> { 0 });

    std::vector<std::string> seen;
    rt::ListenerHandle handler = app.onKeyDown([&](KeyEvent& e) {
        seen.push_back(e.key());
        if (e.key() == "back")
            e.preventDefault();
    });
    // The return value tells whether a handler prevented the default action, not whether a handler
    // ran: "menu" is seen by the handler too and still gives false.
    EXPECT_TRUE(app.pressKey("back"));
    EXPECT_FALSE(app.pressKey("menu")); // other keys have no default action
    EXPECT_EQ(seen, (std::vector<std::string> { "back", "menu" }));
    EXPECT_EQ(exits.size(), 1u);

    handler.reset();
    app.pressKey("back");
    EXPECT_EQ(exits.size(), 2u);
}

TEST_F(ApplicationTest, ActivationHandlerMayRemoveItselfWhileRunning)
{
    Application& app = Application::instance();
    int calls = 0;
    // Declared before the registration so that the callback can capture it by reference and drop
    // its own registration in mid-call.
    rt::ListenerHandle handler;
    handler = app.onActivate([&] {
        ++calls;
        handler.reset();
    });
    app.activate();
    app.activate();
    EXPECT_EQ(calls, 1);
}

TEST_F(ApplicationTest, KeyHandlerRemovedByAnEarlierOneIsNotCalledAndResetLeavesHandlesInactive)
{
    Application& app = Application::instance();
    std::vector<std::string> seen;
    // Has to exist before the first handler, whose lambda resets it, yet is registered after it so
    // that its turn would come later in the same key press.
    rt::ListenerHandle second;
    rt::ListenerHandle first = app.onKeyDown([&](KeyEvent&) {
        seen.push_back("first");
        second.reset();
    });
    second = app.onKeyDown([&](KeyEvent&) { seen.push_back("second"); });
    app.pressKey("menu");
    EXPECT_EQ(seen, std::vector<std::string> { "first" });

    app.reset();
    EXPECT_FALSE(first.active());
    app.pressKey("menu");
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ApplicationTest, ArchitectureNameAndOverride)
{
    Application& app = Application::instance();
    // Qt reports names such as "arm" and "arm64", so the prefix covers both; on a machine with
    // another name the test expects "x86".
    const bool arm = QSysInfo::currentCpuArchitecture().startsWith("arm");
    EXPECT_EQ(app.architectureName(), arm ? "ARM" : "x86");
    app.setArchitectureOverride("ARM");
    EXPECT_EQ(app.architectureName(), "ARM");
    app.setArchitectureOverride("ARMv7");
    EXPECT_EQ(app.architectureName(), "ARMv7");
}

TEST(UrlOpenerTest, RecordingModeKeepsAddressesInOrderAndOpensNothing)
{
    testsupport::ScopedUrlRecording recording(true);
    platform::UrlOpener::clearOpened();
    platform::UrlOpener::open("tel:+44 20 7946-0321");
    platform::UrlOpener::open("mailto:");
    EXPECT_EQ(platform::UrlOpener::opened(), (std::vector<std::string> { "tel:+44 20 7946-0321", "mailto:" }));
}
