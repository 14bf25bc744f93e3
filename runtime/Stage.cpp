/*
 * Turns pointer positions into events for the object under them, and moves the one object being
 * dragged. A press, move or release searches the tree afresh, and the stage itself is the target
 * when nothing else answers. The position is stored first because a drag is worked out from it,
 * and the dragged object moves before the search, so the search sees it in its new place. Pressed
 * and dragged objects are held weakly, so the stage's notes do not keep them alive.
 */
#include "runtime/Stage.h"

#include <algorithm>

#include "runtime/PointerEvent.h"

namespace rt {

namespace {

// Whether a stage point lies inside the shape of a mask (its drawing and its children's).
bool insideShape(const DisplayObject& object, Point stagePoint)
{
    // A hidden mask still gives its shape; other hidden objects add nothing to it.
    if (!object.visible() && !object.isMask())
        return false;
    if (object.hitTestContent(object.globalToLocal(stagePoint)))
        return true;
    if (auto* container = dynamic_cast<const Container*>(&object))
        for (const auto& child : container->children())
            if (!child->isMask() && insideShape(*child, stagePoint))
                return true;
    return false;
}

// The deepest object under the point in this subtree, before mouse flags are applied.
std::shared_ptr<DisplayObject> deepest(const std::shared_ptr<DisplayObject>& object, Point stagePoint)
{
    // A mask only shapes another object; it is not shown, so it takes no presses either.
    if (!object->visible() || object->isMask())
        return {};
    if (object->mask() && !insideShape(*object->mask(), stagePoint))
        return {};
    if (auto* container = dynamic_cast<Container*>(object.get())) {
        const auto& children = container->children();
        // Only the children whose extent reaches the point can take it: a long list is not walked.
        const double y = container->globalToLocal(stagePoint).y;
        auto [from, to] = container->childrenInBand(y, y);
        // Goes from the last child of the band to the first, so a later child wins over an earlier
        // one. With 10 children and a band from 3 to 6, it tries 5, 4 and 3.
        for (auto it = children.rbegin() + (container->numChildren() - to); it != children.rend() - from; ++it) {
            auto hit = deepest(*it, stagePoint);
            if (!hit)
                continue;
            // The container answers in the child's place, but only where a child was hit.
            if (!container->mouseChildren())
                return object;
            return hit;
        }
    }
    if (object->hitTestContent(object->globalToLocal(stagePoint)))
        return object;
    return {};
}

} // namespace

Stage::Stage() { setSymbol("Stage"); }

Stage::~Stage() = default;

std::shared_ptr<DisplayObject> Stage::hitTarget(Point p) const
{
    // shared_from_this needs the stage to be owned by a shared_ptr.
    auto self = std::const_pointer_cast<DisplayObject>(shared_from_this());
    auto hit = deepest(self, p);
    // An object that takes no pointer events hands them to its nearest container that does.
    while (hit && !hit->mouseEnabled()) {
        Container* up = hit->parent();
        hit = up ? up->shared_from_this() : nullptr;
    }
    return hit ? hit : self;
}

void Stage::pointerDown(Point p)
{
    pointer_ = p;
    auto target = hitTarget(p);
    pressTarget_ = target;
    PointerEvent event(PointerEvent::DOWN, p);
    target->dispatchEvent(event);
}

void Stage::pointerMove(Point p)
{
    pointer_ = p;
    updateDrag();
    auto target = hitTarget(p);
    PointerEvent event(PointerEvent::MOVE, p);
    target->dispatchEvent(event);
}

void Stage::pointerUp(Point p)
{
    pointer_ = p;
    updateDrag();
    auto target = hitTarget(p);
    auto pressed = pressTarget_.lock();
    pressTarget_.reset();
    PointerEvent up(PointerEvent::UP, p);
    target->dispatchEvent(up);
    // Asked after the UP handlers have run, since they may have taken the object off the stage.
    if (pressed && pressed == target && pressed->onStage()) {
        PointerEvent tap(PointerEvent::TAP, p);
        target->dispatchEvent(tap);
    }
}

void Stage::pointerLeave()
{
    // With the press forgotten, a later release makes no tap.
    pressTarget_.reset();
    PointerEvent event(PointerEvent::LEAVE, pointer_, false);
    dispatchEvent(event);
}

void Stage::objectChanged(DisplayObject& object)
{
    if (changeListener_)
        changeListener_(object);
}

void Stage::objectMoved(DisplayObject& object, double dx, double dy)
{
    if (moveListener_)
        moveListener_(object, dx, dy);
}

void Stage::beginDrag(DisplayObject& object, std::optional<Rect> bounds)
{
    // The offset keeps the object from jumping to the pointer: grabbed at 130 with its x at 100 it
    // keeps 30, so a pointer at 150 puts it at 120.
    Point inParent = object.parent() ? object.parent()->globalToLocal(pointer_) : pointer_;
    drag_ = Drag { object.weak_from_this(), bounds, { inParent.x - object.x(), inParent.y - object.y() } };
}

void Stage::endDrag(DisplayObject& object)
{
    // A call for an object other than the dragged one leaves the drag running.
    if (drag_ && drag_->object.lock().get() == &object)
        drag_.reset();
}

void Stage::updateDrag()
{
    if (!drag_)
        return;
    auto object = drag_->object.lock();
    if (!object || !object->onStage()) {
        drag_.reset();
        return;
    }
    Point inParent = object->parent() ? object->parent()->globalToLocal(pointer_) : pointer_;
    double x = inParent.x - drag_->grab.x;
    double y = inParent.y - drag_->grab.y;
    if (drag_->bounds) {
        const Rect& b = *drag_->bounds;
        // std::clamp needs its limits in order, and bounds of negative size have them swapped.
        x = std::clamp(x, std::min(b.x, b.right()), std::max(b.x, b.right()));
        y = std::clamp(y, std::min(b.y, b.bottom()), std::max(b.y, b.bottom()));
    }
    object->setPosition(x, y);
}

} // namespace rt
