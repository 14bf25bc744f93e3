#pragma once

#include <cstdint>
#include <memory>

#include "host/Screen.h"

class CountDown;
class CountDownEvent;

// Screen 2: the countdown to the conference's opening and one button per section. Its
// countdown stops when the screen is taken off the screen, so no timer outlives it.
class Home : public Screen {
public:
    // The clips that show the counts, in the order they are updated.
    static constexpr const char* CLIPS[] = { "days", "hours", "minutes", "seconds" };
    static constexpr std::uint32_t CHANGED_COLOR = 0xFEF200;
    static constexpr std::uint32_t UNCHANGED_COLOR = 0xFFFFFF;

    Home();
    ~Home() override;

    void build() override;

    // Slides the host's side menu into view.
    void onMenu();

private:
    void onAbout() { showScreen(Screens::ABOUT); }
    void onVenue() { showScreen(Screens::VENUE); }
    void onContact() { showScreen(Screens::CONTACT); }
    void onWelcome() { showScreen(Screens::WELCOME); }
    void onProgramme() { showScreen(Screens::DAY_LIST); }
    void onHighlight() { showScreen(Screens::HIGHLIGHTS); }
    void onNotification() { showScreen(Screens::NOTICES); }
    void onFaculty() { showScreen(Screens::FACULTY); }
    void onAccomodation() { showScreen(Screens::ACCOMMODATION); }

    void _updateDisplay(const CountDownEvent& event);

    std::unique_ptr<CountDown> countDown_;
};
