#pragma once

#include "runtime/Container.h"

// The side panel the screen host keeps as `sidescreen_mc`. Any tap on it slides it out of
// view; two of its entries also lead to a screen.
class Menu : public rt::Container {
public:
    static constexpr double HIDDEN_X = -1080;
    static constexpr double SHOWN_X = 0;
    static constexpr double MOVE_MS = 500;

    Menu();
    ~Menu() override;

    // Makes every placed "Menu" a Menu; run once at start, before the host is built.
    static void registerClass();

private:
    void hide();
    void showScreen(int id);
};
