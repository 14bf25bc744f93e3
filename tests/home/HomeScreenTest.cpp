/*
 * Tests the home screen and the side menu in the running app, with a local server behind it and a
 * manual clock in front. The fixture starts the app with a fixed countdown date and waits for the
 * home screen; tests then set the wall clock relative to that date and advance it tick by tick.
 * Because counts are rewritten only when their number differs, many checks compare with the texts
 * read beforehand. The side menu tests build on the same fixture and follow the panel's position
 * through its half-second moves.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/CountDown.h"
#include "app/CountDownDisplay.h"
#include "app/Home.h"
#include "app/Menu.h"
#include "host/Main.h"
#include "runtime/Animator.h"
#include "runtime/ManualClock.h"
#include "runtime/PointerEvent.h"
#include "runtime/TextField.h"
#include "tests/support/AppFixture.h"

namespace {

constexpr const char* OPENING = "2030-06-03";
constexpr std::uint32_t YELLOW = 0xFEF200;
constexpr std::uint32_t WHITE = 0xFFFFFF;

// The real app, with its clock in the test's hand, on the home screen.
class HomeScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.startServer());
        auto settings = app.settings();
        settings.countdownDate = OPENING;
        host = &app.startApp(settings);
        ASSERT_TRUE(app.waitForScreen(Screens::HOME));
    }

    // The wall clock such that the first tick of the home screen shown now sees msLeft.
    void leaveAtFirstTick(double msLeft) { clock.setWallTime(target() - msLeft - CountDown::TICK_MS); }
    // Midnight is taken in the process's own time zone, so the tests do not depend on where they
    // run.
    static double target() { return *countdown::localMidnight(OPENING); }

    // Looks the field up on the screen shown at the time of the call; after a change of screen it
    // reads the new one.
    std::shared_ptr<rt::TextField> digit(const std::string& clip) const
    {
        return host->screen()->child<rt::Container>(clip)->child<rt::TextField>("digit");
    }
    // Texts, colours and opacities all follow the order of Home::CLIPS: days, hours, minutes,
    // seconds.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const char* clip : Home::CLIPS)
            out.push_back(digit(clip)->text());
        return out;
    }
    std::vector<std::uint32_t> colours() const
    {
        std::vector<std::uint32_t> out;
        for (const char* clip : Home::CLIPS)
            out.push_back(digit(clip)->textColor());
        return out;
    }
    // Opacity is read from the clip, while text and colour are read from the digit field inside
    // it.
    std::vector<double> opacities() const
    {
        std::vector<double> out;
        for (const char* clip : Home::CLIPS)
            out.push_back(host->screen()->child(clip)->alpha());
        return out;
    }

    // Declared before the app, so the clock exists before the app is built and outlives it.
    rt::ManualClock clock { 0 };
    AppFixture app;
    Main* host = nullptr;
};

TEST_F(HomeScreen, ShowsTheLayoutsCountsUntilTheFirstUpdateHalfASecondLater)
{
    // 3'723'000 ms is 1 h 2 min 3 s, with no full day.
    leaveAtFirstTick(3'723'000);
    const auto layoutTexts = texts();
    const auto layoutOpacities = opacities();
    ASSERT_NE(layoutOpacities, std::vector<double>(4, 1.0)) << "the layout should start the clips dimmed";

    clock.advance(499);
    EXPECT_EQ(texts(), layoutTexts);
    EXPECT_EQ(opacities(), layoutOpacities);

    clock.advance(1);
    // The days keep the layout's "--": it reads back as 0, which is already the right count.
    EXPECT_EQ(texts(), (std::vector<std::string> { "--", "1", "2", "3" }));
    EXPECT_EQ(opacities(), std::vector<double>(4, 1.0));
}

struct DisplayCase {
    const char* name;
    double msLeft;
    // Texts put into the digits before the first tick.
    std::vector<const char*> before; // nullptr: as the layout wrote it
    std::vector<std::string> shown; // "" : as it was before
    std::vector<std::uint32_t> colours;
};

class HomeDisplay : public HomeScreen, public testing::WithParamInterface<DisplayCase> { };

TEST_P(HomeDisplay, RewritesOnlyTheCountsThatReadOtherwise)
{
    const DisplayCase& c = GetParam();
    // The shipped layout writes a non-number, so the rows below exercise the read-back.
    ASSERT_EQ(countdown::readCount(digit("days")->text()), 0);
    for (int i = 0; i < 4; ++i)
        if (c.before[i])
            digit(Home::CLIPS[i])->setText(c.before[i]);
    // Read after the texts are set, so an empty entry in shown means the text set above or,
    // failing that, the layout's.
    const auto before = texts();
    leaveAtFirstTick(c.msLeft);

    clock.advance(500);

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(Home::CLIPS[i]);
        EXPECT_EQ(texts()[i], c.shown[i].empty() ? before[i] : c.shown[i]);
        EXPECT_EQ(colours()[i], c.colours[i]);
    }
    // The clips reach full opacity even when no count was rewritten.
    EXPECT_EQ(opacities(), std::vector<double>(4, 1.0));
}

constexpr double DAY = 86'400'000;
// A count turns yellow when its text is rewritten and is white otherwise. With 999 ms left, "7"
// and "3" become a yellow "0", while "0" and the layout's text already read as 0 and stay white.
// With 5 h and 500 ms left, "00", " 5", "0.9" and "+0" read back as 0, 5, 0 and 0, so none of them
// is touched.
INSTANTIATE_TEST_SUITE_P(Cases, HomeDisplay,
    testing::Values(DisplayCase { "TargetPassedKeepsNonNumbers", 0, { nullptr, nullptr, nullptr, nullptr },
                        { "", "", "", "" }, { WHITE, WHITE, WHITE, WHITE } },
        DisplayCase { "UnderASecondIsAllZero", 999, { "7", "0", nullptr, "3" }, { "0", "", "", "0" },
            { YELLOW, WHITE, WHITE, YELLOW } },
        DisplayCase { "LastMsOfADay", 86'399'999, { nullptr, nullptr, nullptr, nullptr }, { "", "23", "59", "59" },
            { WHITE, YELLOW, YELLOW, YELLOW } },
        DisplayCase { "TwentyFiveDaysPast32Bits", 2'160'000'000.0, { nullptr, "0", "0", "0" }, { "25", "", "", "" },
            { YELLOW, WHITE, WHITE, WHITE } },
        DisplayCase { "WrittenOtherwiseIsKept", 5 * 3'600'000.0 + 500, { "00", " 5", "0.9", "+0" }, { "", "", "", "" },
            { WHITE, WHITE, WHITE, WHITE } },
        DisplayCase { "MoreThan99DaysShowsEveryDigit", 123 * DAY + 3'723'000, { "12", nullptr, nullptr, nullptr },
            { "123", "1", "2", "3" }, { YELLOW, YELLOW, YELLOW, YELLOW } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeScreen, ACountIsYellowAtTheUpdateThatChangesItAndWhiteAtTheNext)
{
    // The four ticks see 10'500, 10'000, 9'500 and 9'000 ms, so each number of seconds is shown
    // for two ticks: yellow at the first, white at the second.
    leaveAtFirstTick(10'500);
    std::vector<std::pair<std::string, std::uint32_t>> seconds;
    for (int tick = 0; tick < 4; ++tick) {
        clock.advance(500);
        seconds.emplace_back(digit("seconds")->text(), digit("seconds")->textColor());
    }
    using Shown = std::vector<std::pair<std::string, std::uint32_t>>;
    EXPECT_EQ(seconds, (Shown { { "10", YELLOW }, { "10", WHITE }, { "9", YELLOW }, { "9", WHITE } }));
}

TEST_F(HomeScreen, ClockSetBackAnHourShowsAnHourMore)
{
    leaveAtFirstTick(2 * 3'600'000.0 + 30 * 60'000.0);
    clock.advance(500);
    ASSERT_EQ(digit("hours")->text(), "2");
    clock.setWallTime(clock.wallTime() - 3'600'000);
    clock.advance(500);
    // The second tick sees 3 h 30 min less half a second, which is cut to 3:29:59.
    EXPECT_EQ(texts(), (std::vector<std::string> { "--", "3", "29", "59" }));
}

TEST_F(HomeScreen, ItsCountdownStopsWhenTheScreenIsTakenOff)
{
    leaveAtFirstTick(3'723'000);
    // Holding the old screen keeps it alive after it is taken off, so its digits can still be
    // read.
    std::shared_ptr<Screen> old = host->screen();
    host->showScreen(Screens::HOME);
    const auto shown = old->child<rt::Container>("seconds")->child<rt::TextField>("digit")->text();
    // Long enough for ten ticks. A countdown still running would replace the layout's seconds at
    // the first of them.
    clock.advance(5000);
    EXPECT_EQ(old->child<rt::Container>("seconds")->child<rt::TextField>("digit")->text(), shown);
}

struct ButtonCase {
    const char* button;
    ScreenId shows;
};

class HomeButtons : public HomeScreen, public testing::WithParamInterface<ButtonCase> { };

TEST_P(HomeButtons, EachShowsItsScreen)
{
    app.tap(GetParam().button);
    EXPECT_EQ(host->currentScreen(), GetParam().shows);
}

// The screen does not always follow from the button's name: programme_btn leads to the day list.
INSTANTIATE_TEST_SUITE_P(Table, HomeButtons,
    testing::Values(ButtonCase { "about_btn", Screens::ABOUT }, ButtonCase { "venue_btn", Screens::VENUE },
        ButtonCase { "contact_btn", Screens::CONTACT }, ButtonCase { "welcome_btn", Screens::WELCOME },
        ButtonCase { "programme_btn", Screens::DAY_LIST }, ButtonCase { "highlight_btn", Screens::HIGHLIGHTS },
        ButtonCase { "notification_btn", Screens::NOTICES }, ButtonCase { "faculty_btn", Screens::FACULTY },
        ButtonCase { "accomodation_btn", Screens::ACCOMMODATION }),
    [](const auto& info) { return std::string(info.param.button); });

// The side menu, opened from the home screen's menu control.
class SideMenu : public HomeScreen {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns from that function alone, so the check below
        // is needed before host is used; it may still be null.
        HomeScreen::SetUp();
        if (HasFatalFailure())
            return;
        // The panel is a child of the host, not of a screen, so it stays in place when the screen
        // changes.
        panel = host->child<Menu>("sidescreen_mc");
    }
    void open()
    {
        app.tap("menu_btn");
        // Runs the slide to its end, so that the next tap starts from a resting panel.
        clock.advance(Menu::MOVE_MS);
        ASSERT_EQ(panel->x(), Menu::SHOWN_X);
        ASSERT_FALSE(rt::Animator::instance().animating(panel.get()));
    }
    std::shared_ptr<Menu> panel;
};

TEST_F(SideMenu, RestsOutOfViewUntilTheMenuControlSlidesItIn)
{
    EXPECT_EQ(panel->x(), Menu::HIDDEN_X);
    app.tap("menu_btn");
    clock.advance(250);
    // Half of the 500 ms has passed, so the panel has covered the eased half of the 1080 units
    // from -1080 to 0.
    EXPECT_DOUBLE_EQ(panel->x(), -1080 + 1080 * rt::Animator::easeOut(0.5));
    clock.advance(250);
    EXPECT_EQ(panel->x(), Menu::SHOWN_X);
}

struct MenuTap {
    const char* name;
    const char* entry; // nullptr: a part of the panel that is no entry
    ScreenId shows; // 0: the screen stays
};

class SideMenuTaps : public SideMenu, public testing::WithParamInterface<MenuTap> { };

TEST_P(SideMenuTaps, HideThePanelInOneMoveAndShowTheEntrysScreen)
{
    open();
    const MenuTap& c = GetParam();
    // Kept for comparing identity: it tells a newly built screen from the one that was there.
    const Screen* before = host->screen().get();
    if (c.entry) {
        app.tap(c.entry);
    } else {
        // Low on the panel, below its entries.
        auto b = panel->stageBounds();
        rt::Point p { b.x + 40, b.y + b.height - 40 };
        // Makes sure the point lands on the panel itself or something inside it, since a tap
        // elsewhere would prove nothing about the panel.
        auto hit = app.stage->hitTarget(p);
        ASSERT_TRUE(hit && panel->contains(hit.get()));
        app.stage->pointerDown(p);
        app.stage->pointerUp(p);
    }

    if (c.shows) {
        EXPECT_EQ(host->currentScreen(), c.shows);
        // For the Home entry the screen id is the same before and after, so the changed pointer is
        // what shows that the tap had an effect.
        EXPECT_NE(host->screen().get(), before) << "a new screen is built";
    } else {
        EXPECT_EQ(host->screen().get(), before);
    }
    // One move of half a second from 0 to the hidden position, begun at the tap.
    clock.advance(250);
    EXPECT_DOUBLE_EQ(panel->x(), -1080 * rt::Animator::easeOut(0.5));
    // A tap on an entry must not start a second move beside the panel's own.
    EXPECT_EQ(rt::Animator::instance().runningCount(), 1);
    clock.advance(250);
    EXPECT_EQ(panel->x(), Menu::HIDDEN_X);
    EXPECT_FALSE(rt::Animator::instance().animating(panel.get()));
}

// Profile and About hide the panel like the others but leave the screen as it is.
INSTANTIATE_TEST_SUITE_P(Entries, SideMenuTaps,
    testing::Values(MenuTap { "Panel", nullptr, 0 }, MenuTap { "Profile", "menu_profile_btn", 0 },
        MenuTap { "About", "menu_about_btn", 0 }, MenuTap { "Home", "menu_home_btn", Screens::HOME },
        MenuTap { "Programme", "menu_session_btn", Screens::DAY_LIST },
        MenuTap { "PersonalProgramme", "menu_mysession_btn", Screens::MY_SESSION }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SideMenu, ATapWhileItRestsOutOfViewLeavesItThere)
{
    const Screen* before = host->screen().get();
    rt::PointerEvent tap(rt::PointerEvent::TAP, { -1000, 900 });
    // Sent straight to the panel, because at rest it lies outside the visible stage.
    panel->dispatchEvent(tap);
    clock.advance(250);
    // Checked halfway too: a slide from the shown to the hidden position would end in the right
    // place and go unnoticed at the end.
    EXPECT_EQ(panel->x(), Menu::HIDDEN_X);
    clock.advance(250);
    EXPECT_EQ(panel->x(), Menu::HIDDEN_X);
    EXPECT_EQ(host->screen().get(), before);
}

} // namespace
