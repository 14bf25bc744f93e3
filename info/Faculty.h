#pragma once

#include "info/ContentScreen.h"

// Screen 16: the conference faculty, drawn in Faculty_Comp, in a list that scrolls.
class Faculty : public ContentScreen {
public:
    Faculty();
};
