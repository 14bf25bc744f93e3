/*
 * Merges partial text formats, supplies the starting format and turns alignment names into values.
 */
#include "runtime/TextFormat.h"

namespace rt {

// A setting counts as present even when it holds false or 0: bold = false merged over bold = true
// gives false, while an empty bold leaves it true.
TextFormat TextFormat::mergedWith(const TextFormat& other) const
{
    TextFormat out = *this;
    if (other.font)
        out.font = other.font;
    if (other.size)
        out.size = other.size;
    if (other.color)
        out.color = other.color;
    if (other.bold)
        out.bold = other.bold;
    if (other.italic)
        out.italic = other.italic;
    if (other.underline)
        out.underline = other.underline;
    if (other.align)
        out.align = other.align;
    if (other.leading)
        out.leading = other.leading;
    return out;
}

TextFormat TextFormat::defaults()
{
    TextFormat f;
    f.font = "Open Sans";
    f.size = 24;
    f.color = 0x000000;
    f.bold = false;
    f.italic = false;
    f.underline = false;
    f.align = Align::Left;
    f.leading = 0;
    return f;
}

// Names must match exactly in lower case, so "Right" gives Left.
TextFormat::Align TextFormat::alignFromName(const std::string& name)
{
    if (name == "center" || name == "centre")
        return Align::Center;
    if (name == "right")
        return Align::Right;
    if (name == "justify")
        return Align::Justify;
    return Align::Left;
}

} // namespace rt
