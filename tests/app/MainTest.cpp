/*
 * Starts the app with a local test server or with none, and checks start-up, screen changes, the
 * back key and the state in Globals. The app tests build an AppFixture, set overrides such as the
 * architecture, call startApp and then wait for conditions, since loads finish later. Globals
 * members are static and shared by the whole process, so some tests release the web view they may
 * leave there.
 */
#include <ctime>
#include <gtest/gtest.h>

#include "host/Globals.h"
#include "host/Main.h"
#include "host/Screen.h"
#include "platform/Application.h"
#include "platform/Http.h"
#include "platform/WebView.h"
#include "runtime/Log.h"
#include "runtime/ManualClock.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ScopedOverride.h"
#include "tests/support/Wait.h"

namespace {

const char* const NOTICES = "GET /Notification.aspx";

TEST(StartUp, SplashLoadsHotelsThenNoticesThenShowsHome)
{
    AppFixture app;
    ASSERT_TRUE(app.startServer());
    // Capturing starts before startApp, because the SPLASH line is written while the app starts.
    rt::LogCapture log;
    Main& host = app.startApp();
    EXPECT_EQ(host.currentScreen(), Screens::SPLASH);
    ASSERT_TRUE(app.waitForScreen(Screens::HOME));

    // The optional is asserted first, since the next line dereferences it and an empty one would
    // be undefined behaviour.
    ASSERT_TRUE(Globals::HOTEL_XMLLIST.has_value());
    EXPECT_EQ(Globals::HOTEL_XMLLIST->size(), 10u);
    ASSERT_TRUE(Globals::NOTIFICATION_XMLLIST.has_value());
    EXPECT_FALSE(Globals::NOTIFICATION_XMLLIST->empty());
    EXPECT_EQ(app.server().countRequests(NOTICES), 1);
    // The whole log is compared, so an extra line or another order fails as well.
    std::vector<std::string> expected { "SPLASH", "HOME" };
    EXPECT_EQ(log.lines(), expected);
}

TEST(StartUp, WithoutNetworkTheSplashStaysAfterOneErrorLine)
{
    AppFixture app; // no server: the notices address refuses
    rt::LogCapture log;
    Main& host = app.startApp();
    ASSERT_TRUE(waitUntil([&] { return log.contains("ioErrorHandler: "); }));
    // Let anything else that might follow arrive.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(log.count("ioErrorHandler: "), 1);
    EXPECT_EQ(log.lines().front(), "SPLASH");
    // The hotel list is present without a network, while the notices stay absent; that alone holds
    // the splash.
    EXPECT_TRUE(Globals::HOTEL_XMLLIST.has_value());
    EXPECT_FALSE(Globals::NOTIFICATION_XMLLIST.has_value());
    EXPECT_EQ(host.currentScreen(), Screens::SPLASH);
}

// One body served as the notices file, and whether the splash ends after it. What decides is
// whether the text is accepted, not how many notices it holds: an empty body gives an empty list
// and still leads home.
struct NoticeReply {
    const char* name;
    const char* body;
    bool reachesHome;
    int notices; // when it reaches home
};

class NoticeReplies : public testing::TestWithParam<NoticeReply> { };

TEST_P(NoticeReplies, DecideWhetherTheSplashEnds)
{
    const NoticeReply& c = GetParam();
    AppFixture app;
    ASSERT_TRUE(app.startServerWith({ { "Notification.xml", c.body } }));
    Main& host = app.startApp();
    // Waiting for the request first means that the 300 ms below start once the notices have been
    // asked for, not while the app is still on its way there.
    ASSERT_TRUE(waitUntil([&] { return app.server().hasRequest(NOTICES); }));
    if (c.reachesHome) {
        ASSERT_TRUE(app.waitForScreen(Screens::HOME));
        ASSERT_TRUE(Globals::NOTIFICATION_XMLLIST.has_value());
        EXPECT_EQ(static_cast<int>(Globals::NOTIFICATION_XMLLIST->size()), c.notices);
    } else {
        // The condition never holds, so this simply lets 300 ms pass in which a wrong change of
        // screen could show.
        waitUntil([] { return false; }, 300);
        EXPECT_EQ(host.currentScreen(), Screens::SPLASH);
        EXPECT_FALSE(Globals::NOTIFICATION_XMLLIST.has_value());
    }
}

// In twoNotices the <x/> between the two elements is not counted, so the size is 2. Mismatched
// tags and a second root leave the list unset, whereas plain text with no markup counts as no
// notices.
INSTANTIATE_TEST_SUITE_P(Cases, NoticeReplies,
    testing::Values(NoticeReply { "empty", "", true, 0 }, NoticeReply { "plainText", "no notices today", true, 0 },
        NoticeReply { "noNoticeElements", "<root><other/></root>", true, 0 },
        NoticeReply { "twoNotices",
            "<n><notifications body=\"a\" Pdate=\"1/2/2017 10:00:00 AM\"/><x/>"
            "<notifications body=\"b\" Pdate=\"1/2/2017 11:00:00 AM\"/></n>",
            true, 2 },
        NoticeReply { "notWellFormed", "<n><notifications body=\"a\"></n>", false, 0 },
        NoticeReply { "twoRoots", "<a/><b/>", false, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// The notices are asked for only after the hotels have parsed, so a broken hotel file means no
// request at all, even with the server up.
TEST(StartUp, AHotelFileThatDoesNotParseStopsBeforeTheNotices)
{
    QTemporaryDir assets;
    {
        // The inner block closes the file at its end, so the bytes are on disk before the app
        // reads them.
        QFile file(assets.path() + "/hotels.xml");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<hotels><option name=\"a\"></hotels>");
    }
    // Declared after the temporary folder and so destroyed before it: the override never outlasts
    // the folder it points to.
    testsupport::ScopedAssetsDir assetsDir(assets.path().toStdString());
    AppFixture app;
    ASSERT_TRUE(app.startServer());
    Main& host = app.startApp();
    waitUntil([] { return false; }, 400);
    EXPECT_EQ(host.currentScreen(), Screens::SPLASH);
    EXPECT_FALSE(Globals::HOTEL_XMLLIST.has_value());
    EXPECT_EQ(app.server().countRequests(NOTICES), 0);
}

TEST(ScreenHost, ArrivalWordsBelongToTheNumber)
{
    struct Case {
        ScreenId id;
        const char* line; // nullptr: nothing is written
    };
    const Case cases[] = { { Screens::HOME, "HOME" }, { Screens::VENUE, "MAIN TOPIC" },
        { Screens::CONTACT, "SUB TOPIC" }, { Screens::WELCOME, "FULL DETAILS" }, { Screens::DAY_LIST, "MY SESSION" },
        { Screens::HALL_LIST, nullptr }, { Screens::ABOUT, nullptr } };
    AppFixture app;
    Main& host = app.startApp();
    for (const Case& c : cases) {
        // A new capture for each turn, so that the lines compared belong to this screen alone.
        rt::LogCapture log;
        host.showScreen(c.id);
        EXPECT_EQ(host.currentScreen(), c.id);
        std::vector<std::string> expected;
        if (c.line)
            expected.push_back(c.line);
        // The day list also starts a load; only the arrival line is written at once.
        EXPECT_EQ(log.lines(), expected) << "screen " << c.id;
        // A screen may leave its web view in the static member; it is released so that the next
        // turn starts without one.
        Globals::releaseWebView(Globals::WEBVIEW);
    }
}

TEST(ScreenHost, ShowingAScreenTakesTheOldOneOffTheScreen)
{
    AppFixture app;
    Main& host = app.startApp();
    host.showScreen(Screens::ABOUT);
    // Holding the old screen lets it be questioned after the host has dropped it, and keeps its
    // address from being reused, which the comparison with the new screen relies on.
    std::shared_ptr<Screen> first = host.screen();
    bool removed = false;
    first->addEventListener(rt::Event::REMOVED_FROM_STAGE, [&](rt::Event&) { removed = true; });
    host.showScreen(Screens::FACULTY);
    EXPECT_TRUE(removed);
    EXPECT_FALSE(first->onStage());
    EXPECT_NE(host.screen(), first);
    EXPECT_TRUE(host.screen()->onStage());
}

TEST(ScreenHost, AScreenLeftWhileItsLoadIsPendingIsFreedAndTheLateReplyTouchesNothing)
{
    AppFixture app;
    ASSERT_TRUE(app.startServer());
    Main& host = app.startApp();
    ASSERT_TRUE(app.waitForScreen(Screens::HOME));
    host.showScreen(Screens::DAY_LIST); // asks for the feed
    // A weak pointer, so the test does not keep the screen alive itself. It expires only if
    // neither the host nor the pending load still owns the screen.
    std::weak_ptr<Screen> left = host.screen();
    host.showScreen(Screens::HOME);
    EXPECT_TRUE(left.expired());
    // The reply still arrives and is stored; nothing of the day list is built.
    ASSERT_TRUE(waitUntil([] { return Globals::PROGRAMME_JSON_DATA.has_value(); }));
    EXPECT_EQ(host.currentScreen(), Screens::HOME);
    EXPECT_FALSE(app.find("Day_Comp"));
}

// One row of the back table, in screen numbers: { 7, 6 } means that back on screen 7 shows screen
// 6.
struct BackCase {
    ScreenId from;
    ScreenId to; // 0: the app exits
};

class BackKeyOnArm : public testing::TestWithParam<BackCase> { };

TEST_P(BackKeyOnArm, FollowsTheTable)
{
    AppFixture app;
    // Set before startApp, because the back key is handled only where the architecture reads
    // exactly "ARM".
    platform::Application::instance().setArchitectureOverride("ARM");
    Main& host = app.startApp();
    host.showScreen(GetParam().from);
    // True means the key's default was suppressed. This holds for the rows that exit too, so there
    // the exit comes from the app's own handler and is counted once.
    bool prevented = platform::Application::instance().pressKey("back");
    EXPECT_TRUE(prevented);
    if (GetParam().to == 0) {
        EXPECT_EQ(app.exitCount(), 1);
    } else {
        EXPECT_EQ(app.exitCount(), 0);
        EXPECT_EQ(host.currentScreen(), GetParam().to);
    }
    Globals::releaseWebView(Globals::WEBVIEW);
}

// Runs the same table through the on-screen button, so the key and the button cannot drift apart
// unnoticed.
TEST_P(BackKeyOnArm, TheBackButtonLeadsWhereTheKeyDoes)
{
    if (GetParam().to == 0)
        GTEST_SKIP() << "the splash and home have no back button";
    AppFixture app;
    // The contact screen's back button answers only once its page has loaded from the server.
    const bool waitsForPage = GetParam().from == Screens::CONTACT;
    if (waitsForPage) {
        ASSERT_TRUE(app.startServer());
    }
    Main& host = app.startApp();
    if (waitsForPage) {
        ASSERT_TRUE(app.waitForScreen(Screens::HOME));
    }
    host.showScreen(GetParam().from);
    if (waitsForPage) {
        ASSERT_TRUE(waitUntil(
            [&] {
                // The tap is repeated at each poll, since taps made before the page has loaded do
                // nothing. The check before it stops the tapping once the contact screen is gone,
                // as home has no such button.
                if (host.currentScreen() == Screens::CONTACT)
                    app.tap("back_btn");
                return host.currentScreen() != Screens::CONTACT;
            },
            30000));
    } else {
        app.tap("back_btn");
    }
    EXPECT_EQ(host.currentScreen(), GetParam().to);
    Globals::releaseWebView(Globals::WEBVIEW);
}

// Screens 10, 9, 8, 7 and 6 form a chain that goes back one step at a time and then to 2; 15 goes
// to 14, and the other rows lead to 2 or exit. Test names are built from the starting screen
// alone, so a screen may appear only once here.
INSTANTIATE_TEST_SUITE_P(Table, BackKeyOnArm,
    testing::Values(BackCase { 1, 0 }, BackCase { 2, 0 }, BackCase { 3, 2 }, BackCase { 4, 2 }, BackCase { 5, 2 },
        BackCase { 6, 2 }, BackCase { 7, 6 }, BackCase { 8, 7 }, BackCase { 9, 8 }, BackCase { 10, 9 },
        BackCase { 11, 2 }, BackCase { 12, 2 }, BackCase { 13, 2 }, BackCase { 14, 2 }, BackCase { 15, 14 },
        BackCase { 16, 2 }, BackCase { 17, 2 }),
    [](const auto& info) { return "from" + std::to_string(info.param.from); });

TEST(BackKey, OnTheSplashWhileTheNoticesLoadExits)
{
    AppFixture app;
    ASSERT_TRUE(app.startServer());
    platform::Application::instance().setArchitectureOverride("ARM");
    Main& host = app.startApp();
    // Nothing is waited for after startApp, so the key arrives while the splash is still up.
    ASSERT_EQ(host.currentScreen(), Screens::SPLASH);
    platform::Application::instance().pressKey("back");
    EXPECT_EQ(app.exitCount(), 1);
}

TEST(BackKey, OnTheContactScreenReleasesTheWebViewBeforeItHasLoaded)
{
    AppFixture app;
    platform::Application::instance().setArchitectureOverride("ARM");
    Main& host = app.startApp();
    host.showScreen(Screens::CONTACT);
    auto view = std::make_shared<platform::WebView>();
    view->loadUrl("http://127.0.0.1:9/never");
    view->setViewport(0, 200, 1080, 1500);
    // The test keeps its own pointer to the view, so that it can still ask whether the view was
    // disposed after Globals has let go of it.
    Globals::WEBVIEW = view;
    platform::Application::instance().pressKey("back");
    EXPECT_FALSE(Globals::WEBVIEW);
    EXPECT_TRUE(view->isDisposed());
    EXPECT_FALSE(view->hasViewport());
    EXPECT_EQ(host.currentScreen(), Screens::HOME);
}

// Back works in two steps here: the first press disposes the map view and hides its panel but
// stays on the list, the second goes home.
TEST(BackKey, OnTheHotelListClosesAnOpenMapFirst)
{
    AppFixture app;
    platform::Application::instance().setArchitectureOverride("ARM");
    Main& host = app.startApp();
    host.showScreen(Screens::ACCOMMODATION);
    auto panel = std::make_shared<rt::Container>();
    Globals::IFRAME_MC = panel;
    auto view = std::make_shared<platform::WebView>();
    view->loadHtml("<p>map</p>");
    Globals::MAP_WEB_VIEW = view;

    platform::Application::instance().pressKey("back");
    EXPECT_EQ(host.currentScreen(), Screens::ACCOMMODATION);
    EXPECT_FALSE(Globals::MAP_WEB_VIEW);
    EXPECT_TRUE(view->isDisposed());
    EXPECT_FALSE(panel->visible());

    platform::Application::instance().pressKey("back");
    EXPECT_EQ(host.currentScreen(), Screens::HOME);
}

TEST(BackKey, OtherKeysKeepTheirDefault)
{
    AppFixture app;
    platform::Application::instance().setArchitectureOverride("ARM");
    Main& host = app.startApp();
    host.showScreen(Screens::ABOUT);
    // False means the app left the key to the platform.
    EXPECT_FALSE(platform::Application::instance().pressKey("menu"));
    EXPECT_FALSE(platform::Application::instance().pressKey("a"));
    EXPECT_EQ(host.currentScreen(), Screens::ABOUT);
}

TEST(BackKey, OnlyExactlyArmRegistersTheHandlers)
{
    // These values catch a looser comparison: "ARMv7" and "ARM64" a match on the prefix, "arm" one
    // that ignores case.
    for (const char* arch : { "x86", "ARMv7", "arm", "ARM64" }) {
        // Built anew in each turn, so the exit count of 1 belongs to this architecture alone.
        AppFixture app;
        platform::Application::instance().setArchitectureOverride(arch);
        Main& host = app.startApp();
        host.showScreen(Screens::ABOUT);
        platform::Application::instance().activate();
        EXPECT_FALSE(platform::Application::instance().keepAwake()) << arch;
        // The platform's default: the back key is not suppressed and exits.
        EXPECT_FALSE(platform::Application::instance().pressKey("back")) << arch;
        EXPECT_EQ(app.exitCount(), 1) << arch;
        EXPECT_EQ(host.currentScreen(), Screens::ABOUT) << arch;
    }
}

TEST(Activation, OnArmKeepsTheScreenAwake)
{
    AppFixture app;
    platform::Application::instance().setArchitectureOverride("ARM");
    app.startApp();
    // Starting is not enough: the screen is kept awake only from the activation on.
    EXPECT_FALSE(platform::Application::instance().keepAwake());
    platform::Application::instance().activate();
    EXPECT_TRUE(platform::Application::instance().keepAwake());
}

// Milliseconds since the epoch for the given local time on 14 June 2026; tm_mon counts from 0, so
// 5 is June.
double localMillis(int h, int m, int s)
{
    std::tm t {};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 5;
    t.tm_mday = 14;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    // Lets mktime work out whether summer time applies, so the hour comes back unchanged in the
    // machine's own zone.
    t.tm_isdst = -1;
    // The extra quarter second checks that fractions are dropped: 23:59:59.250 must still read
    // "23:59:59".
    return static_cast<double>(std::mktime(&t)) * 1000 + 250;
}

// Hours, minutes and seconds are padded to two digits, so 9:05:07 gives "09:05:07" and midnight
// "00:00:00".
TEST(Globals, CurrentTimeIsEightCharacters)
{
    struct Case {
        int h, m, s;
        const char* text;
    };
    const Case cases[]
        = { { 9, 5, 7, "09:05:07" }, { 0, 0, 0, "00:00:00" }, { 23, 59, 59, "23:59:59" }, { 12, 30, 45, "12:30:45" } };
    for (const Case& c : cases) {
        rt::ManualClock clock(localMillis(c.h, c.m, c.s));
        EXPECT_EQ(Globals::currentTime(), c.text);
    }
}

TEST(Globals, RegisterIdIsAbsentUntilSavedAndOutlivesTheRun)
{
    AppFixture app;
    EXPECT_FALSE(Globals::getRegisterID().has_value());
    Globals::saveRegisterID("reg-123");
    EXPECT_EQ(Globals::getRegisterID(), "reg-123");
    Globals::reset(); // the next run opens the store again
    EXPECT_EQ(Globals::getRegisterID(), "reg-123");
    Globals::saveRegisterID("");
    Globals::reset();
    EXPECT_EQ(Globals::getRegisterID(), ""); // an empty id is not absent
}

// One load goes to the server and the other names a local file, both started before either is
// waited for. If they shared one handler, a string would stay empty and the wait would fail.
TEST(Globals, TwoLoadsInFlightEachReachTheirOwnHandler)
{
    AppFixture app;
    ASSERT_TRUE(app.startServer());
    // The handlers write to these locals by reference, so the test has to wait for both before it
    // returns.
    std::string notices, hotels;
    Globals::getData(app.server().baseUrl() + "Notification.aspx", [&](const std::string& t) { notices = t; });
    Globals::getData("hotels.xml", [&](const std::string& t) { hotels = t; });
    ASSERT_TRUE(waitUntil([&] { return !notices.empty() && !hotels.empty(); }));
    EXPECT_NE(notices.find("notifications"), std::string::npos);
    EXPECT_NE(hotels.find("<hotels>"), std::string::npos);
}

} // namespace
