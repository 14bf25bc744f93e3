#pragma once

#include <any>

// An item that takes part in a TouchList's tap handling. A renderer is also a display object
// (it derives from rt::DisplayObject or one of its kinds as well) and dispatches ListItemEvents
// about itself on itself: "itemPressed" with its press, "itemSelected" when it is chosen.
class ITouchListItemRenderer {
public:
    virtual ~ITouchListItemRenderer() = default;

    // The data that the item shows; the list never reads it.
    [[nodiscard]] virtual std::any data() const = 0;
    virtual void setData(std::any data) = 0;
    // The item's number in its list; the list never reads it.
    [[nodiscard]] virtual int index() const = 0;
    virtual void setIndex(int index) = 0;
    // Written by the list when the renderer is appended and when the list is resized.
    [[nodiscard]] virtual double itemWidth() const = 0;
    virtual void setItemWidth(double width) = 0;
    [[nodiscard]] virtual double itemHeight() const = 0;
    virtual void setItemHeight(double height) = 0;

    virtual void selectItem() = 0;
    // Must be harmless on an item that is not selected: the list calls it again and again.
    virtual void unselectItem() = 0;

protected:
    ITouchListItemRenderer() = default;
    ITouchListItemRenderer(const ITouchListItemRenderer&) = default;
    ITouchListItemRenderer& operator=(const ITouchListItemRenderer&) = default;
};
