/*
 * Builds a list row from a layout symbol and lets it grow with its texts. The column records the
 * drawn places at construction; once texts are set, fitToText() moves the children and stretches
 * the named backgrounds, and contentBounds() measures what is shown.
 */
#include "host/ProgrammeRow.h"

#include <algorithm>

#include "runtime/Layout.h"
#include "runtime/PointerEvent.h"
#include "runtime/TextField.h"

namespace {

// The children are there before the column takes their drawn places.
const rt::Container& populated(rt::Container& row, const std::string& symbol)
{
    // This runs inside the constructor's initialiser, because GrowingColumn reads the children as
    // soon as it is made.
    rt::Layout::populate(row, symbol);
    return row;
}

} // namespace

ProgrammeRow::ProgrammeRow(const std::string& symbol)
    : column_(populated(*this, symbol))
{
}

std::shared_ptr<rt::TextField> ProgrammeRow::field(const std::string& name) const { return child<rt::TextField>(name); }

void ProgrammeRow::setField(const std::string& name, const std::string& text) const { field(name)->setText(text); }

void ProgrammeRow::makeBold(const std::string& name) const { field(name)->setTextFormat(rt::TextFormat::boldOnly()); }

void ProgrammeRow::tintBackground(const std::string& name, bool startWithSecond) const
{
    // The flag swaps the two tints: index 0 gets EVEN_TINT by default, but ODD_TINT when
    // startWithSecond is true.
    const bool even = (index % 2 == 0) != startWithSecond;
    child(name)->setTint(even ? EVEN_TINT : ODD_TINT);
}

void ProgrammeRow::onTap(std::function<void(const ProgrammeRow&)> handler)
{
    addEventListener(rt::PointerEvent::TAP, [this, handler = std::move(handler)](rt::Event&) { handler(*this); });
}

double ProgrammeRow::placeInColumn(double top)
{
    setY(top);
    // The result is the top for the next row, so a caller can feed each return value into the
    // following call.
    return top + height() + ROW_GAP;
}

void ProgrammeRow::fitToText(const std::vector<std::string>& stretched)
{
    const double deepest = column_.fit();
    if (deepest == stretched_)
        return;
    // The backgrounds already carry the previous stretch, so just the difference is applied: going
    // from 30 to 45 adds 15, and falling back to 0 takes off 45.
    for (const auto& name : stretched)
        GrowingColumn::stretch(child(name)->graphics(), deepest - stretched_);
    stretched_ = deepest;
}

rt::Rect ProgrammeRow::contentBounds() const
{
    if (boundsCache_)
        return *boundsCache_;
    rt::Rect shown = graphics().bounds();
    for (const auto& child : children()) {
        // Hidden children and masks would otherwise make the row larger than what it shows.
        if (!child->visible() || child->isMask())
            continue;
        const rt::Rect c = child->contentBounds();
        // Child bounds are turned into row coordinates. With child y 10, bounds y 5, height 20 and
        // scaleY 2, the part starts at 20 and is 40 high.
        if (!c.isEmpty())
            shown = shown.united({ child->x() + c.x * child->scaleX(), child->y() + c.y * child->scaleY(),
                c.width * child->scaleX(), c.height * child->scaleY() });
    }
    boundsCache_ = shown;
    return shown;
}
