#pragma once

#include <memory>

#include "host/Screen.h"

class ScrollingField;

// Screen 15, the notice tapped on the notice list: its text, date and time as the list showed
// them.
class NotificationDetails : public Screen {
public:
    NotificationDetails();
    ~NotificationDetails() override;
    void build() override;

private:
    std::unique_ptr<ScrollingField> detailsScroll_;
};
