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

private:
    std::shared_ptr<TouchList> list_;
};
