/*
 * Places an object in its container, converts points between spaces and tells the stage what to
 * repaint. Setters that affect the picture skip unchanged values, then report through invalidate,
 * which also drops the containers' measured extents, or through lookChanged, which keeps them; a
 * tracked move is reported as a displacement instead. The stage is not stored but found by walking
 * the parents to the root, so off stage the same setters work without a notice. Placement is
 * offset and scale only, with no rotation, and the conversions and boundsIn rely on that.
 */
#include "runtime/DisplayObject.h"

#include <array>
#include <vector>

#include "runtime/Container.h"
#include "runtime/Stage.h"

namespace rt {

DisplayObject::DisplayObject()
    : graphics_(this)
{
}

DisplayObject::~DisplayObject()
{
    // One mask may serve several objects, so its users are counted.
    if (mask_)
        --mask_->maskUsers_;
}

// A change of place or scale repaints both the area the object left and the one it takes;
// a plain move is told as one, so that what was drawn of the object can be moved instead.
void DisplayObject::setPlacement(double x, double y, double scaleX, double scaleY)
{
    if (x_ == x && y_ == y && scaleX_ == scaleX && scaleY_ == scaleY)
        return;
    if (Stage* s = stage(); s && s->tracksMoves() && scaleX_ == scaleX && scaleY_ == scaleY) {
        const double dx = x - x_, dy = y - y_;
        x_ = x;
        y_ = y;
        // The object's own extent is in its own coordinates and survives a move; only its
        // containers measure anew.
        dropCachedBounds(false);
        s->objectMoved(*this, dx, dy);
        return;
    }
    // Reported once with the old place still in the fields and once with the new.
    invalidate();
    x_ = x;
    y_ = y;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    invalidate();
}

void DisplayObject::setX(double x) { setPlacement(x, y_, scaleX_, scaleY_); }
void DisplayObject::setY(double y) { setPlacement(x_, y, scaleX_, scaleY_); }
void DisplayObject::setPosition(double x, double y) { setPlacement(x, y, scaleX_, scaleY_); }
void DisplayObject::setScaleX(double s) { setPlacement(x_, y_, s, scaleY_); }
void DisplayObject::setScaleY(double s) { setPlacement(x_, y_, scaleX_, s); }

double DisplayObject::width() const { return contentBounds().width * scaleX_; }
double DisplayObject::height() const { return contentBounds().height * scaleY_; }

void DisplayObject::setWidth(double width)
{
    double w = contentBounds().width;
    // Content 50 wide set to 100 gets scale 2, whatever the scale was before. Without extent there
    // is nothing to divide by, and the scale stays.
    if (w > 0)
        setScaleX(width / w);
}

void DisplayObject::setHeight(double height)
{
    double h = contentBounds().height;
    if (h > 0)
        setScaleY(height / h);
}

void DisplayObject::setVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    lookChanged();
}

void DisplayObject::setAlpha(double alpha)
{
    if (alpha_ == alpha)
        return;
    alpha_ = alpha;
    lookChanged();
}

void DisplayObject::setTint(std::optional<std::uint32_t> colour)
{
    // Cut before comparing: 0xFF336699 and 0x336699 count as the same tint.
    if (colour)
        *colour &= 0xFFFFFF;
    if (tint_ == colour)
        return;
    tint_ = colour;
    lookChanged();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask)
{
    if (mask_ == mask)
        return;
    invalidate();
    if (mask_) {
        --mask_->maskUsers_;
        mask_->invalidate();
    }
    mask_ = std::move(mask);
    if (mask_) {
        ++mask_->maskUsers_;
        // Container::contentBounds leaves masks out, so the extents above the mask must be dropped
        // when it becomes one.
        mask_->invalidate();
    }
    invalidate();
}

Stage* DisplayObject::stage() const
{
    const DisplayObject* node = this;
    while (node->parent_)
        node = node->parent_;
    return const_cast<Stage*>(dynamic_cast<const Stage*>(node));
}

void DisplayObject::removeFromParent()
{
    if (parent_)
        parent_->removeChild(this);
}

Point DisplayObject::localToGlobal(Point p) const
{
    // Works from the inside out: 5 in an object at 10 with scale 2 is 20 in its container, and 120
    // if that sits at 100 unscaled.
    for (const DisplayObject* node = this; node; node = node->parent_)
        p = { node->x_ + p.x * node->scaleX_, node->y_ + p.y * node->scaleY_ };
    return p;
}

Point DisplayObject::globalToLocal(Point p) const
{
    // Undo the chain from the top down. Hit tests ask this of every object they pass, so a
    // chain of the usual depth is kept on the stack.
    constexpr std::size_t SHALLOW = 32;
    std::array<const DisplayObject*, SHALLOW> shallow {};
    std::vector<const DisplayObject*> deep;
    std::size_t depth = 0;
    for (const DisplayObject* node = this; node; node = node->parent_, ++depth) {
        // The 33rd object moves the chain over: the first 32 are copied, and from there on deep
        // holds it whole.
        if (depth == SHALLOW)
            deep.assign(shallow.begin(), shallow.end());
        if (depth < SHALLOW)
            shallow[depth] = node;
        else
            deep.push_back(node);
    }
    for (std::size_t i = depth; i-- > 0;) {
        const DisplayObject* node = depth <= SHALLOW ? shallow[i] : deep[i];
        // A scale of 0 cannot be undone; every point then maps to 0 on that axis.
        p.x = node->scaleX_ != 0 ? (p.x - node->x_) / node->scaleX_ : 0;
        p.y = node->scaleY_ != 0 ? (p.y - node->y_) / node->scaleY_ : 0;
    }
    return p;
}

Point DisplayObject::pointerPosition() const
{
    const Stage* s = stage();
    return globalToLocal(s ? s->pointer() : Point {});
}

Rect DisplayObject::contentBounds() const { return graphics_.bounds(); }

Rect DisplayObject::boundsIn(const DisplayObject* space) const
{
    Rect local = contentBounds();
    // An object without extent is measured as a point at its own origin.
    if (local.isEmpty() && local.width == 0 && local.height == 0)
        local = { 0, 0, 0, 0 };
    Point a = localToGlobal({ local.x, local.y });
    Point b = localToGlobal({ local.right(), local.bottom() });
    if (space) {
        a = space->globalToLocal(a);
        b = space->globalToLocal(b);
    }
    // Mirroring swaps the corners: content 10 wide at x 50 with scale -1 runs from 50 to 40,
    // giving x 40 and width 10.
    return { std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y) };
}

bool DisplayObject::hitTestContent(Point local) const { return graphics_.hitTest(local); }

void DisplayObject::startDrag(std::optional<Rect> bounds)
{
    if (Stage* s = stage())
        s->beginDrag(*this, bounds);
}

void DisplayObject::stopDrag()
{
    if (Stage* s = stage())
        s->endDrag(*this);
}

void DisplayObject::invalidate()
{
    dropCachedBounds(false);
    if (Stage* s = stage())
        s->objectChanged(*this);
}

void DisplayObject::lookChanged()
{
    if (Stage* s = stage())
        s->objectChanged(*this);
}

void DisplayObject::contentChanged()
{
    dropCachedBounds(true);
    invalidate();
}

void DisplayObject::dropCachedBounds(bool self)
{
    if (self)
        boundsCache_.reset();
    for (DisplayObject* node = parent_; node; node = node->parent_)
        node->boundsCache_.reset();
}

void DisplayObject::paintContent(QPainter&) const { }

EventDispatcher* DisplayObject::eventParent() const { return parent_; }

// Null for an object that no shared pointer owns, where shared_from_this would throw.
std::shared_ptr<void> DisplayObject::keepAlive() { return weak_from_this().lock(); }

} // namespace rt
