/*
 * Keeps an ordered list of children and moves them in and out of the display tree. Adding takes
 * the child from its old container, inserts it, sets its parent and then sends the added notice;
 * removing sends its notice first, while the child is still attached, and only then unlinks it.
 * Listeners run inside these calls and may change the tree, so removal looks the position up again
 * afterwards. The measured extent and the band index are built together and are valid only
 * together.
 */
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

// The list holds shared pointers, so an object that a listener removes stays alive and still gets
// its notice.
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
    // Children are shared and may outlive the container, so their plain back pointers are cleared.
    for (auto& child : children_)
        child->parent_ = nullptr;
}

std::shared_ptr<DisplayObject> Container::addChild(std::shared_ptr<DisplayObject> child)
{
    int index = numChildren();
    // addChildAt takes the child out before inserting: re-adding one of three children leaves two,
    // so the end is index 2.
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
    // The index counts positions after that removal: moving A to 2 in A, B, C gives B, C, A.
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
        // This has to come before the unlinking, since the stage is found through the parent link.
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
    // The return is a reference, so a miss needs a null pointer that outlives the call.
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
    const bool indexed = children_.size() >= BAND_INDEX_MIN;
    tops_.clear();
    reach_.clear();
    if (indexed) {
        tops_.reserve(children_.size());
        reach_.reserve(children_.size());
    }
    bool ordered = indexed;
    for (const auto& child : children_) {
        Rect c = child->contentBounds();
        double y0 = child->y() + c.y * child->scaleY(), y1 = child->y() + c.bottom() * child->scaleY();
        if (y1 < y0)
            std::swap(y0, y1);
        // Masks and empty children enter the index too, though they add nothing to the extent, so
        // that its positions match those in children_.
        if (ordered) {
            // (Written so that a NaN fails the order too.)
            if (!(y0 <= y1) || (!tops_.empty() && !(tops_.back() <= y0)))
                ordered = false;
            tops_.push_back(y0);
            reach_.push_back(reach_.empty() ? y1 : std::max(reach_.back(), y1));
        }
        if (child->isMask() || c.isEmpty())
            continue;
        Rect placed { child->x() + c.x * child->scaleX(), child->y() + c.y * child->scaleY(), c.width * child->scaleX(),
            c.height * child->scaleY() };
        all = all.united(placed);
    }
    if (!ordered) {
        tops_ = {};
        reach_ = {};
    }
    boundsCache_ = all;
    return all;
}

std::pair<int, int> Container::childrenInBand(double top, double bottom) const
{
    // The index is measured together with the extent and dropped with it.
    (void)Container::contentBounds();
    if (tops_.size() != children_.size())
        return { 0, numChildren() };
    // With rows 20 high at 0, 20, 40 and so on, the band 50 to 90 gives [2, 5): row 2 is the first
    // to reach 50, row 4 the last to start by 90. reach_ never decreases, as the binary search
    // requires, even when a tall child ends below later ones.
    auto last = std::upper_bound(tops_.begin(), tops_.end(), bottom);
    auto first = std::lower_bound(reach_.begin(), reach_.end(), top);
    int from = static_cast<int>(first - reach_.begin()), to = static_cast<int>(last - tops_.begin());
    // If top is greater than bottom, to may fall before from; the range is then empty.
    return { from, std::max(from, to) };
}

std::string Container::missingChildText(const std::string& name) const
{
    std::string owner = symbol().empty() ? (this->name().empty() ? std::string("(unnamed)") : this->name()) : symbol();
    return "layout: symbol \"" + owner + "\" has no child \"" + name + "\"";
}

} // namespace rt
