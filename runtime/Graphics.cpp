/*
 * Keeps drawn figures in groups that share one fill and one outline, and works out the area they
 * cover and whether a point hits them. The draw calls end in addFigure, which puts a figure into
 * the open fill, into a group of its own when only an outline is set, or drops it. Groups hold a
 * copy of the outline style, so lineStyle affects later figures only.
 */
#include "runtime/Graphics.h"

#include <cmath>

#include "runtime/DisplayObject.h"

namespace rt {

namespace {

bool insideFigure(const Graphics::Figure& f, Point p)
{
    const Rect& r = f.rect;
    if (!r.contains(p))
        return false;
    using Kind = Graphics::Figure::Kind;
    if (f.kind == Kind::Rect)
        return true;
    // The point is measured from the nearest corner centre, in units of the radii. For a 100 by 50
    // box at 0,0 with corner ellipses of 20 by 20 both radii are 10: point 2,3 has centre 10,10
    // and gives 0.64 + 0.49 = 1.13, outside. For an ellipse the radii are half the box, so all
    // four centres fall together in the middle.
    double rx = f.kind == Kind::Ellipse ? r.width / 2 : std::min(f.ellipseWidth / 2, r.width / 2);
    double ry = f.kind == Kind::Ellipse ? r.height / 2 : std::min(f.ellipseHeight / 2, r.height / 2);
    // A corner without a radius is square, and the divisions below need radii above 0.
    if (rx <= 0 || ry <= 0)
        return true;
    // Only the corner boxes can be outside a rounded figure.
    double cx = p.x < r.x + rx ? r.x + rx : (p.x > r.right() - rx ? r.right() - rx : p.x);
    double cy = p.y < r.y + ry ? r.y + ry : (p.y > r.bottom() - ry ? r.bottom() - ry : p.y);
    double dx = (p.x - cx) / rx, dy = (p.y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

bool onOutline(const Graphics::Figure& f, double thickness, Point p)
{
    double half = std::max(thickness, 1.0) / 2;
    const Rect& r = f.rect;
    Rect outer { r.x - half, r.y - half, r.width + 2 * half, r.height + 2 * half };
    // If the outline is thicker than the figure, this size goes negative, contains fails and the
    // whole outer box counts.
    Rect inner { r.x + half, r.y + half, r.width - 2 * half, r.height - 2 * half };
    return outer.contains(p) && !inner.contains(p);
}

} // namespace

void Graphics::changed()
{
    if (owner_)
        owner_->contentChanged();
}

void Graphics::clear()
{
    // The area the old figures covered must be repainted too.
    changed();
    groups_.clear();
    // The index would point past the emptied list, and the next figure would be written through
    // it.
    openGroup_ = -1;
    lineThickness_ = -1;
    changed();
}

void Graphics::beginFill(std::uint32_t color, double alpha)
{
    Group g;
    g.filled = true;
    g.fillColor = color & 0xFFFFFF;
    g.fillAlpha = alpha;
    g.lineThickness = lineThickness_;
    g.lineColor = lineColor_;
    g.lineAlpha = lineAlpha_;
    groups_.push_back(g);
    openGroup_ = static_cast<int>(groups_.size()) - 1;
}

void Graphics::endFill() { openGroup_ = -1; }

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha)
{
    lineThickness_ = thickness;
    lineColor_ = color & 0xFFFFFF;
    lineAlpha_ = alpha;
    if (openGroup_ >= 0) {
        Group& open = groups_[openGroup_];
        // A fill without figures just takes the new style. Otherwise the fill goes on in a second
        // group, and figures on either side of the change no longer cancel each other where they
        // overlap.
        if (open.figures.empty()) {
            open.lineThickness = thickness;
            open.lineColor = lineColor_;
            open.lineAlpha = alpha;
        } else {
            // Figures already drawn keep their outline: continue the fill in a new group.
            beginFill(open.fillColor, open.fillAlpha);
        }
    }
}

void Graphics::addFigure(const Figure& figure)
{
    if (openGroup_ >= 0) {
        groups_[openGroup_].figures.push_back(figure);
    } else if (lineThickness_ >= 0) {
        Group g;
        g.lineThickness = lineThickness_;
        g.lineColor = lineColor_;
        g.lineAlpha = lineAlpha_;
        g.figures.push_back(figure);
        groups_.push_back(g);
    } else {
        return; // neither fill nor outline: nothing to draw
    }
    changed();
}

void Graphics::drawRect(double x, double y, double width, double height)
{
    addFigure({ Figure::Kind::Rect, { x, y, width, height } });
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth, double ellipseHeight)
{
    if (ellipseHeight < 0)
        ellipseHeight = ellipseWidth;
    addFigure({ Figure::Kind::RoundRect, { x, y, width, height }, ellipseWidth, ellipseHeight });
}

void Graphics::drawEllipse(double x, double y, double width, double height)
{
    addFigure({ Figure::Kind::Ellipse, { x, y, width, height } });
}

Rect Graphics::bounds() const
{
    Rect all;
    for (const auto& g : groups_) {
        // Thickness 0 still counts as one unit wide, as in onOutline. With thickness 4, a box of
        // 20 by 20 at 10,10 grows to 24 by 24 at 8,8.
        double half = g.lineThickness >= 0 ? std::max(g.lineThickness, 1.0) / 2 : 0;
        for (const auto& f : g.figures) {
            Rect r { f.rect.x - half, f.rect.y - half, f.rect.width + 2 * half, f.rect.height + 2 * half };
            all = all.united(r);
        }
    }
    return all;
}

bool Graphics::hitTest(Point p) const
{
    for (const auto& g : groups_) {
        if (g.filled) {
            int inside = 0;
            for (const auto& f : g.figures)
                inside += insideFigure(f, p) ? 1 : 0;
            // An even count is a hole in this group only; its outline and the later groups may
            // still hit.
            if (inside % 2 == 1)
                return true;
        }
        if (g.lineThickness >= 0)
            for (const auto& f : g.figures)
                if (onOutline(f, g.lineThickness, p))
                    return true;
    }
    return false;
}

} // namespace rt
