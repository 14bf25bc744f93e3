/*
 * Builds a list row from a named layout symbol, fills and tints it, then grows it to its texts.
 * The constructor records the drawn places, so texts are set after it and fitToText comes last.
 */
#include "host/ListRow.h"

#include <algorithm>

#include "runtime/Layout.h"
#include "runtime/TextField.h"

namespace {

// The children are there before the column takes their drawn places.
const rt::Container& populated(rt::Container& row, const std::string& symbol)
{
    rt::Layout::populate(row, symbol);
    return row;
}

} // namespace

ListRow::ListRow(const std::string& symbol)
    : column_(populated(*this, symbol))
{
}

std::shared_ptr<rt::TextField> ListRow::field(const std::string& name) const { return child<rt::TextField>(name); }

void ListRow::setField(const std::string& name, const std::string& text) const { field(name)->setText(text); }

void ListRow::makeBold(const std::string& name) const { field(name)->setTextFormat(rt::TextFormat::boldOnly()); }

void ListRow::tintBackground(const std::string& name, bool startWithSecond) const
{
    // With startWithSecond false, index 0 gets EVEN_TINT; with it true, index 0 gets ODD_TINT and
    // index 1 EVEN_TINT.
    const bool even = (index % 2 == 0) != startWithSecond;
    child(name)->setTint(even ? EVEN_TINT : ODD_TINT);
    if (even)
        return;
    for (const auto& object : children())
        if (auto* text = dynamic_cast<rt::TextField*>(object.get()))
            text->setTextColor(TEXT_ON_ODD_TINT);
}

void ListRow::fitToText(const std::vector<std::string>& stretched)
{
    const double deepest = column_.fit();
    if (deepest == stretched_)
        return;
    // fit() measures from the drawn places, so its result is a total and only the difference is
    // applied: 20 then 30 stretches by 10, and a later 0 by -30.
    for (const auto& name : stretched)
        GrowingColumn::stretch(child(name)->graphics(), deepest - stretched_);
    stretched_ = deepest;
}

rt::Rect ListRow::contentBounds() const
{
    if (boundsCache_)
        return *boundsCache_;
    rt::Rect shown = graphics().bounds();
    for (const auto& child : children()) {
        if (!child->visible() || child->isMask())
            continue;
        const rt::Rect c = child->contentBounds();
        // Child bounds are scaled, then shifted into the row: x 10, scale 2, bounds from 5 with
        // width 20 cover 20 to 60.
        if (!c.isEmpty())
            shown = shown.united({ child->x() + c.x * child->scaleX(), child->y() + c.y * child->scaleY(),
                c.width * child->scaleX(), c.height * child->scaleY() });
    }
    boundsCache_ = shown;
    return shown;
}
