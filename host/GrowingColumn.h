#pragma once

#include <memory>
#include <vector>

namespace rt {
class Container;
class DisplayObject;
class Graphics;
class TextField;
} // namespace rt

// The children of a drawn container as a column that grows with its texts. A shown text field
// that needs more room than it was drawn with pushes everything drawn below it down by what it
// grew (and by what it was pushed itself); things drawn side by side on one line do not push
// each other, and hidden fields push nothing. Made before the texts are set, it keeps the
// drawn places, so that fitting again after a change starts from them.
class GrowingColumn {
public:
    explicit GrowingColumn(const rt::Container& container);

    // Places every child below the fields above it; gives how far the lowest shown field now
    // reaches past its drawn bottom (what the backgrounds must grow by), 0 when none grew.
    double fit() const;

    // Redraws the figures taller by extra (shorter when negative) rather than scaling them,
    // so that rounded corners keep their shape.
    static void stretch(rt::Graphics& graphics, double extra);

private:
    struct Drawn {
        std::shared_ptr<rt::DisplayObject> object;
        std::shared_ptr<rt::TextField> field; // null for anything else
        double top; // of its drawing, in the container
        double y;
        double height;
    };
    std::vector<Drawn> drawn_;
};
