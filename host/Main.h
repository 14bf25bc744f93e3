#pragma once

#include <memory>
#include <string>

#include "host/ScreenId.h"
#include "host/ScreenRow.h"
#include "runtime/Container.h"
#include "runtime/ListenerHandle.h"

namespace platform {
class KeyEvent;
}
namespace rt {
class LayoutError;
}
class Screen;

// The screen host: the root of everything the app shows. Shows one numbered screen at a
// time, building it anew each time from its row of the screen table, holds the side menu
// panel `sidescreen_mc`, runs the splash sequence and, on "ARM" devices only, answers
// activation and the back key.
class Main : public rt::Container {
public:
    explicit Main(ScreenTable table);
    ~Main() override;

    // The constructor's start-up steps; run once the host is on the stage.
    void start();

    // Replaces the current screen by a new instance of the screen with that number. A screen
    // whose layout fails writes one line and the current screen stays (at start-up, with
    // no screen yet, the LayoutError goes on to the caller).
    void showScreen(ScreenId id);
    [[nodiscard]] ScreenId currentScreen() const { return current_; }
    [[nodiscard]] const std::shared_ptr<Screen>& screen() const { return screen_; }
    // The row of that number, or null.
    [[nodiscard]] const ScreenRow* row(ScreenId id) const;

    void handleActivate();
    void handleKeys(platform::KeyEvent& event);

private:
    void refused(ScreenId id, const rt::LayoutError& e);
    void onSplash();
    void onHotelList(const std::string& text);
    void onNotificationList(const std::string& text);

    ScreenTable table_;
    ScreenId current_ = 0;
    std::shared_ptr<Screen> screen_;
    rt::ListenerHandle activateHandler_;
    rt::ListenerHandle keyHandler_;
};
