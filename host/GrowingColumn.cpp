/*
 * Keeps the places a container's children were drawn at and moves them down as text fields grow.
 * The constructor records the children sorted by top edge, fit() works down that order to place
 * them and returns the growth, and a caller can hand growth to stretch() to redraw backgrounds
 * taller.
 */
#include "host/GrowingColumn.h"

#include <algorithm>

#include "runtime/Container.h"
#include "runtime/Graphics.h"
#include "runtime/TextField.h"

GrowingColumn::GrowingColumn(const rt::Container& container)
{
    for (const auto& child : container.children()) {
        auto field = std::dynamic_pointer_cast<rt::TextField>(child);
        // A text field's top is its y; other objects add their scaled content offset. With y 10,
        // bounds y -4 and scaleY 2, the top is 2.
        const double top = child->y() + (field ? 0 : child->contentBounds().y * child->scaleY());
        drawn_.push_back({ child, field, top, child->y(), field ? field->height() : 0 });
    }
    // fit() reads the reach of higher objects, so those must come first. The stable sort keeps
    // child order for equal tops.
    std::stable_sort(drawn_.begin(), drawn_.end(), [](const Drawn& a, const Drawn& b) { return a.top < b.top; });
}

double GrowingColumn::fit() const
{
    // reach[i]: how far a shown field i pushes what lies below it (its shift and growth).
    std::vector<double> reach(drawn_.size(), 0);
    double deepest = 0;
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        double shift = 0;
        // The strict comparison keeps objects with equal tops from pushing each other. Taking the
        // largest reach, not the sum, means two neighbours that grew 30 and 10 push the next line
        // by 30.
        for (std::size_t j = 0; j < i; ++j)
            if (drawn_[j].top < drawn_[i].top)
                shift = std::max(shift, reach[j]);
        const Drawn& d = drawn_[i];
        // The shift is added to the recorded y, not the current one, so repeated calls do not add
        // up.
        d.object->setY(d.y + shift);
        if (d.field && d.field->visible()) {
            // A field that shrank counts as no growth. Pushed by 30 and grown from 20 to 30, it
            // reaches 40.
            reach[i] = shift + std::max(0.0, d.field->height() - d.height);
            deepest = std::max(deepest, reach[i]);
        } else {
            reach[i] = shift; // anything else passes on only the push it got
        }
    }
    return deepest;
}

void GrowingColumn::stretch(rt::Graphics& graphics, double extra)
{
    // The groups are copied before clear(), since the redraw below is made from them.
    const auto groups = graphics.groups();
    graphics.clear();
    for (const auto& group : groups) {
        graphics.lineStyle(group.lineThickness, group.lineColor, group.lineAlpha);
        if (group.filled)
            graphics.beginFill(group.fillColor, group.fillAlpha);
        for (const auto& f : group.figures) {
            // The top edge stays and the height stops at 0: height 30 with extra -40 gives 0, not
            // -10.
            const rt::Rect r { f.rect.x, f.rect.y, f.rect.width, std::max(0.0, f.rect.height + extra) };
            switch (f.kind) {
            case rt::Graphics::Figure::Kind::Rect:
                graphics.drawRect(r.x, r.y, r.width, r.height);
                break;
            case rt::Graphics::Figure::Kind::RoundRect:
                graphics.drawRoundRect(r.x, r.y, r.width, r.height, f.ellipseWidth, f.ellipseHeight);
                break;
            case rt::Graphics::Figure::Kind::Ellipse:
                graphics.drawEllipse(r.x, r.y, r.width, r.height);
                break;
            }
        }
        graphics.endFill();
    }
    graphics.lineStyle(-1);
}
