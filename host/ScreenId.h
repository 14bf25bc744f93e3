#pragma once

// The number under which the screen host shows a screen, 1 to 17.
using ScreenId = int;

namespace Screens {
constexpr ScreenId SPLASH = 1;
constexpr ScreenId HOME = 2;
constexpr ScreenId VENUE = 3;
constexpr ScreenId CONTACT = 4;
constexpr ScreenId WELCOME = 5;
constexpr ScreenId DAY_LIST = 6;
constexpr ScreenId HALL_LIST = 7;
constexpr ScreenId SESSION_LIST = 8;
constexpr ScreenId TALK_LIST = 9;
constexpr ScreenId TALK_DETAILS = 10;
constexpr ScreenId MY_SESSION = 11;
constexpr ScreenId ABOUT = 12;
constexpr ScreenId ACCOMMODATION = 13;
constexpr ScreenId NOTICES = 14;
constexpr ScreenId NOTICE_DETAILS = 15;
constexpr ScreenId FACULTY = 16;
constexpr ScreenId HIGHLIGHTS = 17;
// Not a screen: where the back key leads from the splash and home, which end the app.
constexpr ScreenId EXIT = 0;
constexpr ScreenId FIRST = 1;
constexpr ScreenId LAST = 17;
} // namespace Screens
