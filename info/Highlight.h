#pragma once

#include "info/ContentScreen.h"

// Screen 17: the highlights of the programme, bold headings and plain lines built in code.
class Highlight : public ContentScreen {
public:
    Highlight();

    // The highlights text: one line each, headings bold at size 42.
    static const char* const myStr;
};
