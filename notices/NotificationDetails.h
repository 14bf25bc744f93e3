#pragma once

#include "host/Screen.h"

// Screen 15, the notice tapped on the notice list: its text, date and time as the list showed
// them.
class NotificationDetails : public Screen {
public:
    NotificationDetails();
    ~NotificationDetails() override;
    void build() override;
};
