#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/TextFormat.h"

namespace rt {

// Reads the HTML subset of text fields into runs of text with the format each sets on top of
// the field's default. It never fails: a tag it does not know is dropped and its content kept,
// a '<' that opens no tag is text, and an unclosed tag ends at the end of the text. Time and
// memory grow with the length of the text alone: runs inside one element share its format.
class HtmlText {
public:
    struct Run {
        std::string text; // UTF-8; '\n' starts a new line
        std::shared_ptr<const TextFormat> format; // only what the markup set; never null
    };

    // base gives the size that relative font sizes ("+2") start from.
    [[nodiscard]] static std::vector<Run> parse(const std::string& html, double baseSize = 24);
    // "&amp;" to "&" and the like; unknown entities stay as they are.
    [[nodiscard]] static std::string decodeEntities(const std::string& text);
    // Reads "#3b5999", "0x3B5999", "3b5999" or "#fff"; false when the text is none of these.
    static bool parseColor(const std::string& text, std::uint32_t& out);
};

} // namespace rt
