#pragma once

#include <memory>

#include "host/Screen.h"

class TouchList;

// Screen 10, one talk in full: title, day, hall, time, the session's chair persons, and the
// description rendered from HTML in a TouchList.
class FullDetails : public Screen {
public:
    FullDetails();
    ~FullDetails() override;
    void build() override;

    // Back leads to the screen that opened this one: the talk list or the personal programme.
    [[nodiscard]] static ScreenId backScreen();

private:
    // However far the texts above push it, the list keeps this much room for the description.
    static constexpr double MIN_LIST_HEIGHT = 400;
    std::shared_ptr<TouchList> list_;
};
