#pragma once

#include "host/ScreenRow.h"

// The app's screens, one row for each number 1 to 17.
[[nodiscard]] ScreenTable conferenceScreens();
