#pragma once

#include "info/ContentScreen.h"

// Screen 12: what the conference is and who makes it, one justified paragraph built in code.
class About : public ContentScreen {
public:
    About();

    // The about text: one paragraph with five phrases in bold blue.
    static const char* const myString;
};
