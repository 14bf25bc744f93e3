#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/ScreenId.h"

class Screen;

// Everything the host knows of one numbered screen. The binary's screen table holds one row
// for each number; the host's arrival step, its back key and every screen's back_btn read it.
struct ScreenRow {
    ScreenId id = 0;
    // The layout symbol the screen is built on.
    std::string symbol;
    // Makes a new instance of the screen's class; empty: a plain Screen on the symbol.
    std::function<std::shared_ptr<Screen>()> make;
    // Where back_btn and the hardware back key lead; Screens::EXIT: the key ends the app.
    ScreenId back = Screens::HOME;
    // Written to the development log each time the number is shown, or none. The words
    // belong to the number, not to what the screen shows: do not "correct" them.
    const char* arrival = nullptr;
    // A step the back key takes before it leads back; true when that step was all the key does.
    std::function<bool()> beforeBack;
};

using ScreenTable = std::vector<ScreenRow>;
