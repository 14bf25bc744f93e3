#pragma once

#include <optional>
#include <string>

namespace rt {

class DisplayObject;

// The display tree as JSON, for the automation's dump: per object its name, symbol, kind,
// x, y, width, height, bounds on the stage, visible, opacity, tint ("#RRGGBB" or null) and
// children; text fields add text, html (where set), bold, textColor ("#RRGGBB"), fontSize and,
// where the text scrolls inside its field, scrollY (layout pixels).
class TreeDump {
public:
    // screen: the screen number shown, written at the top level (null when there is none).
    [[nodiscard]] static std::string toJson(const DisplayObject& root, std::optional<int> screen);
};

} // namespace rt
