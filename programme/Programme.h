#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/Screen.h"

class ListRow;
class RowList;

// Screen 6, the day list: fetches the programme feed each time it is shown and lists one
// row per distinct day; a tap on a day lists that day's halls.
class Programme : public Screen {
public:
    Programme();
    ~Programme() override;
    void build() override;

    // The feed's reply. It stores the feed even when the screen that asked is gone, and
    // then builds nothing.
    static void fetchProgrammeData(const std::weak_ptr<Programme>& screen, const std::string& text);

private:
    void getAllDate();
    void onDaySelect(const ListRow& row);

    std::vector<std::string> dateArr;
    std::unique_ptr<RowList> rows_;
};
