/*
 * Wires the home screen's buttons and shows the time left until the configured date. build()
 * starts a CountDown, whose updates reach _updateDisplay(), where they are split into four counts
 * and written into the clips. The ticks go on until the screen leaves the stage.
 */
#include "app/Home.h"

#include "app/CountDown.h"
#include "app/CountDownDisplay.h"
#include "app/CountDownEvent.h"
#include "app/Menu.h"
#include "host/Globals.h"
#include "host/Main.h"
#include "platform/Settings.h"
#include "runtime/Animator.h"
#include "runtime/Log.h"
#include "runtime/TextField.h"

Home::Home() = default;

// Defined here, where CountDown is a complete type, as the unique_ptr needs to delete it.
Home::~Home() = default;

void Home::build()
{
    countDown_ = std::make_unique<CountDown>();
    // The cast holds because CountDown dispatches its UPDATE as a CountDownEvent.
    countDown_->addEventListener(
        CountDownEvent::UPDATE, [this](rt::Event& event) { _updateDisplay(static_cast<CountDownEvent&>(event)); });
    const std::string& date = Globals::settings().countdownDate;
    // With an unusable date no timer is made and the clips keep their layout text; stop() copes
    // with the missing timer.
    if (auto target = countdown::localMidnight(date))
        countDown_->init(*target);
    else
        rt::Log::write("countdown/date is not a calendar date: " + date);

    // Every screen is rebuilt when shown again, so this one's updates end with it.
    addEventListener(rt::Event::REMOVED_FROM_STAGE, [this](rt::Event&) { countDown_->stop(); });

    onTap("about_btn", [this] { onAbout(); });
    onTap("venue_btn", [this] { onVenue(); });
    onTap("contact_btn", [this] { onContact(); });
    onTap("welcome_btn", [this] { onWelcome(); });
    onTap("programme_btn", [this] { onProgramme(); });
    onTap("highlight_btn", [this] { onHighlight(); });
    onTap("notification_btn", [this] { onNotification(); });
    onTap("faculty_btn", [this] { onFaculty(); });
    onTap("accomodation_btn", [this] { onAccomodation(); });
    onTap("menu_btn", [this] { onMenu(); });
}

void Home::onMenu()
{
    if (auto panel = host().childByName("sidescreen_mc"))
        rt::Animator::instance().moveTo(panel, rt::Animator::Property::X, Menu::SHOWN_X, Menu::MOVE_MS);
}

void Home::_updateDisplay(const CountDownEvent& event)
{
    const countdown::Split counts = countdown::split(event.millisecondsLeft);
    // Same order as CLIPS, since one index runs through both.
    const std::int32_t values[] = { counts.days, counts.hours, counts.minutes, counts.seconds };
    for (int i = 0; i < 4; ++i) {
        auto digit = child<rt::Container>(CLIPS[i])->child<rt::TextField>("digit");
        // Compared as numbers, so "05" already matches 5 and keeps its text. When the seconds go
        // from 12 to 11, that update writes 11 in the changed colour; the next one, half a second
        // later, normally finds 11 and restores the unchanged colour.
        if (countdown::readCount(digit->text()) != values[i]) {
            digit->setText(std::to_string(values[i]));
            digit->setTextColor(CHANGED_COLOR);
        } else {
            digit->setTextColor(UNCHANGED_COLOR);
        }
    }
    for (const char* clip : CLIPS)
        child(clip)->setAlpha(1);
}
