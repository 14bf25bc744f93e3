#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rt {

// Character and paragraph settings of a text field. A setting left empty means "as it is":
// applying a format whose only setting is bold makes the text bold and changes nothing else.
struct TextFormat {
    enum class Align { Left, Center, Right, Justify };

    std::optional<std::string> font;
    // In layout pixels.
    std::optional<double> size;
    std::optional<std::uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<Align> align;
    // Extra space between lines, in layout pixels.
    std::optional<double> leading;

    [[nodiscard]] bool operator==(const TextFormat&) const = default;

    // The settings of other where it has them, ours elsewhere.
    [[nodiscard]] TextFormat mergedWith(const TextFormat& other) const;

    // A format whose only setting is bold: applied over a text, it makes the text bold.
    [[nodiscard]] static TextFormat boldOnly()
    {
        TextFormat format;
        format.bold = true;
        return format;
    }
    // What a field starts with: "Open Sans", 24 pixels, black, left-aligned, plain.
    [[nodiscard]] static TextFormat defaults();
    // Parses "left", "center", "right", "justify"; left for anything else.
    [[nodiscard]] static Align alignFromName(const std::string& name);
};

} // namespace rt
