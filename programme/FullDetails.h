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
    // The list's height from its top to its drawn bottom; its background follows.
    void resizeList(rt::Container& scroller, double height);
    // Moves the texts above the list into the holder, in the places they take below the
    // header's top; gives where the description starts in the holder.
    double moveHeaderInto(rt::Container& holder, const rt::Container& scroller, double headerTop);

    // Less room than this below the texts, and they scroll with the description.
    static constexpr double MIN_LIST_HEIGHT = 400;
    std::shared_ptr<TouchList> list_;
};
