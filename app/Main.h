#pragma once

#include <functional>
#include <memory>

#include "app/ScreenId.h"
#include "runtime/Container.h"

namespace platform {
class KeyEvent;
}
class Screen;

// The screen host: the root of everything the app shows. Shows one numbered screen at a
// time, building it anew each time, holds the side menu panel `sidescreen_mc`, runs the
// splash sequence and, on "ARM" devices only, answers activation and the back key.
class Main : public rt::Container {
public:
    Main();
    ~Main() override;

    // The constructor's start-up steps; run once the host is on the stage.
    void start();

    // Replaces the current screen by a new instance of the screen with that number.
    void showScreen(ScreenId id);
    [[nodiscard]] ScreenId currentScreen() const { return current_; }
    [[nodiscard]] const std::shared_ptr<Screen>& screen() const { return screen_; }

    // The factory of a screen class; a table in ScreenTable.cpp gives one per number.
    using Factory = std::function<std::shared_ptr<Screen>()>;
    [[nodiscard]] static Factory factoryFor(ScreenId id);

    void handleActivate();
    void handleKeys(platform::KeyEvent& event);

private:
    void onSplash();
    void onHotelList(const std::string& text);
    void onNotificationList(const std::string& text);
    void keepMenuOnTop();

    ScreenId current_ = 0;
    std::shared_ptr<Screen> screen_;
    int activateHandler_ = 0;
    int keyHandler_ = 0;
    std::shared_ptr<bool> alive_;
};
