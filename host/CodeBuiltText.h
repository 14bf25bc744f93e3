#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/TextField.h"
#include "runtime/TextFormat.h"

namespace rt {
class Container;
} // namespace rt

// The long HTML text that a screen builds in code rather than draws: font "Open Sans", not
// selectable, word-wrapped, multi-line off, its height following its text, put at the top left
// of the placed container that then becomes the one item of the screen's TouchList.
class CodeBuiltText {
public:
    CodeBuiltText() = delete;

    struct Style {
        double size;
        rt::TextFormat::Align align;
        std::uint32_t color;
        double width;
        rt::TextField::AutoSize autoSize;
    };

    // The field in that style holding html, added to holder at (0, top).
    static std::shared_ptr<rt::TextField> addTo(
        rt::Container& holder, const Style& style, const std::string& html, double top = 0);
};
