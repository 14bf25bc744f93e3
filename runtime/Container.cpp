#include "runtime/Container.h"

#include <algorithm>

#include "runtime/Stage.h"

namespace rt {

namespace {

// The object and its descendants, parents before children, taken before any notice runs
// so that listeners that change the tree do not disturb the walk.
void collect(const std::shared_ptr<DisplayObject>& object, std::vector<std::shared_ptr<DisplayObject>>& out)
{
    out.push_back(object);
    if (auto* container = dynamic_cast<Container*>(object.get()))
        for (const auto& child : container->children())
            collect(child, out);
}

void notify(const std::shared_ptr<DisplayObject>& object, const char* type)
{
    std::vector<std::shared_ptr<DisplayObject>> all;
    collect(object, all);
    for (auto& node : all) {
        Event event(type);
        node->dispatchEvent(event);
    }
}

} // namespace

Container::~Container()
{
    for (auto& child : children_)
        child->parent_ = nullptr;
}

std::shared_ptr<DisplayObject> Container::addChild(std::shared_ptr<DisplayObject> child)
{
    int index = numChildren();
    if (child && child->parent_ == this)
        --index;
    return addChildAt(std::move(child), index);
}

std::shared_ptr<DisplayObject> Container::addChildAt(std::shared_ptr<DisplayObject> child, int index)
{
    if (!child || child.get() == this)
        return child;
    if (child->parent_)
        child->parent_->removeChild(child.get());
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    child->invalidate();
    if (onStage())
        notify(child, Event::ADDED_TO_STAGE);
    return child;
}

std::shared_ptr<DisplayObject> Container::removeChild(DisplayObject* child)
{
    int index = childIndex(child);
    if (index < 0)
        return {};
    return removeChildAt(index);
}

std::shared_ptr<DisplayObject> Container::removeChildAt(int index)
{
    if (index < 0 || index >= numChildren())
        return {};
    std::shared_ptr<DisplayObject> child = children_[index];
    if (onStage()) {
        child->invalidate();
        notify(child, Event::REMOVED_FROM_STAGE);
        // A listener may have moved it already.
        index = childIndex(child.get());
        if (index < 0)
            return child;
    }
    children_.erase(children_.begin() + index);
    child->parent_ = nullptr;
    dropCachedBounds(true);
    return child;
}

void Container::removeChildren()
{
    while (numChildren() > 0)
        removeChildAt(numChildren() - 1);
}

const std::shared_ptr<DisplayObject>& Container::childAt(int index) const
{
    static const std::shared_ptr<DisplayObject> none;
    if (index < 0 || index >= numChildren())
        return none;
    return children_[index];
}

int Container::childIndex(const DisplayObject* child) const
{
    for (int i = 0; i < numChildren(); ++i)
        if (children_[i].get() == child)
            return i;
    return -1;
}

bool Container::contains(const DisplayObject* object) const
{
    for (const DisplayObject* node = object; node; node = node->parent())
        if (node == this)
            return true;
    return false;
}

std::shared_ptr<DisplayObject> Container::childByName(const std::string& name) const
{
    for (const auto& child : children_)
        if (child->name() == name)
            return child;
    return {};
}

std::shared_ptr<DisplayObject> Container::findByName(const std::string& name) const
{
    for (const auto& child : children_) {
        if (child->name() == name)
            return child;
        if (auto* container = dynamic_cast<Container*>(child.get()))
            if (auto found = container->findByName(name))
                return found;
    }
    return {};
}

Rect Container::contentBounds() const
{
    if (boundsCache_)
        return *boundsCache_;
    Rect all = graphics().bounds();
    for (const auto& child : children_) {
        if (child->isMask())
            continue;
        Rect c = child->contentBounds();
        if (c.isEmpty())
            continue;
        Rect placed { child->x() + c.x * child->scaleX(), child->y() + c.y * child->scaleY(), c.width * child->scaleX(),
            c.height * child->scaleY() };
        all = all.united(placed);
    }
    boundsCache_ = all;
    return all;
}

std::string Container::missingChildText(const std::string& name) const
{
    std::string owner = symbol().empty() ? (this->name().empty() ? std::string("(unnamed)") : this->name()) : symbol();
    return "layout: symbol \"" + owner + "\" has no child \"" + name + "\"";
}

} // namespace rt
