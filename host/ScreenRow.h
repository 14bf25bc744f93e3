#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/ScreenId.h"

class Screen;

// Everything the host knows of one numbered screen. The binary's screen table holds one row
// for each number; the host's arrival step, its back key and every screen's back_btn read it.
struct ScreenRow {
    // Where back leads: a fixed number, or, for a screen opened from more than one place, a
    // choice made each time back is read, so that back returns to where the screen was opened
    // from. It reads as a ScreenId wherever one is wanted.
    class Back {
    public:
        // Both conversions are implicit on purpose: a row names a fixed screen as a plain
        // number, and the host and the screens read back as the number it gives.
        Back(ScreenId id)
            : id_(id)
        {
        }
        explicit Back(std::function<ScreenId()> choose)
            : choose_(std::move(choose))
        {
        }
        operator ScreenId() const { return choose_ ? choose_() : id_; }

    private:
        ScreenId id_ = Screens::HOME;
        std::function<ScreenId()> choose_;
    };

    ScreenId id = 0;
    // The layout symbol the screen is built on.
    std::string symbol;
    // Makes a new instance of the screen's class; empty: a plain Screen on the symbol.
    std::function<std::shared_ptr<Screen>()> make;
    // Where back_btn and the hardware back key lead; Screens::EXIT: the key ends the app.
    Back back = Screens::HOME;
    // Written to the development log each time the number is shown, or none. The words
    // belong to the number, not to what the screen shows: do not "correct" them.
    const char* arrival = nullptr;
    // A step the back key takes before it leads back; true when that step was all the key does.
    std::function<bool()> beforeBack;
};

using ScreenTable = std::vector<ScreenRow>;
