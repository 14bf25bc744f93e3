#pragma once

#include <memory>

#include "host/Screen.h"

class RowList;
class ListRow;

// Screen 14, the notices loaded at start-up, one row each with its text, date and time; a tap
// on a row opens it on the details screen.
class Notifications : public Screen {
public:
    Notifications();
    ~Notifications() override;
    void build() override;

private:
    void initializeScroller();
    void on_Notification_Details(const ListRow& row);

    std::unique_ptr<RowList> rows_;
};
