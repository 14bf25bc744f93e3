#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/DisplayObject.h"
#include "runtime/LayoutError.h"

namespace rt {

// A display object that holds children, drawn in order (the last on top).
class Container : public DisplayObject {
public:
    Container() = default;
    ~Container() override;

    // Adding an object that sits in another container moves it out of that one first.
    // Put-on-screen notices run before these return, as do taken-off notices on removal.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren();

    [[nodiscard]] int numChildren() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] const std::shared_ptr<DisplayObject>& childAt(int index) const;
    [[nodiscard]] int childIndex(const DisplayObject* child) const;
    [[nodiscard]] bool contains(const DisplayObject* object) const;
    [[nodiscard]] const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    // The direct child of that name, or null.
    [[nodiscard]] std::shared_ptr<DisplayObject> childByName(const std::string& name) const;
    // The first descendant of that name, depth first, or null.
    [[nodiscard]] std::shared_ptr<DisplayObject> findByName(const std::string& name) const;

    // The direct child of that name as a T; a missing child, or one of another kind, is a
    // LayoutError that names this object's symbol and the child.
    template <typename T = DisplayObject>
    [[nodiscard]] std::shared_ptr<T> child(const std::string& name) const
    {
        auto found = childByName(name);
        if (!found)
            throw LayoutError(missingChildText(name));
        auto typed = std::dynamic_pointer_cast<T>(found);
        if (!typed)
            throw LayoutError(missingChildText(name) + " of the wanted kind");
        return typed;
    }

    // Whether pointer events may target the children (otherwise they target this container).
    [[nodiscard]] bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool enabled) { mouseChildren_ = enabled; }

    [[nodiscard]] Rect contentBounds() const override;
    // The children that may reach into the band from top to bottom of the container's own
    // space, as indices [first, last) in drawing order. Children placed from the top down, as
    // the rows of a list are, are found without walking the others; otherwise all are given.
    [[nodiscard]] std::pair<int, int> childrenInBand(double top, double bottom) const;

private:
    [[nodiscard]] std::string missingChildText(const std::string& name) const;
    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool mouseChildren_ = true;
    // Measured with the extent and kept as long as it is: each child's top, and the lowest
    // bottom of the children up to it. Empty when the children are few or not in order.
    static constexpr std::size_t BAND_INDEX_MIN = 32;
    mutable std::vector<double> tops_;
    mutable std::vector<double> reach_;
};

} // namespace rt
