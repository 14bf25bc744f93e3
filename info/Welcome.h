#pragma once

#include "info/ContentScreen.h"

// Screen 5: the welcome letter of the conference, drawn in Welcome_Comp, in a list that scrolls.
class Welcome : public ContentScreen {
public:
    Welcome();
};
