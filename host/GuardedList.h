#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/DragTapGuard.h"

namespace rt {
class Container;
class DisplayObject;
} // namespace rt
class TouchList;

// The list of a screen whose rows open something when tapped: a TouchList as large as its
// placed holder, on top of the holder's drawn children, with the drag-versus-tap guard on the
// holder. A screen says only how a row is made and what a tap on it does.
class GuardedList {
public:
    using RowHandler = DragTapGuard::RowHandler;

    // tapTargetName names the child of each row that takes the taps; empty: the whole row.
    GuardedList(const std::shared_ptr<rt::Container>& holder, double verticalGap, RowHandler onRow,
        std::string tapTargetName = {});

    // Appends a row below the last one and gives it its tap handler.
    void add(const std::shared_ptr<rt::DisplayObject>& row);
    // One row for each item, made by makeRow(item, index), in order.
    template <typename Item, typename MakeRow>
    void addRows(const std::vector<Item>& items, MakeRow makeRow)
    {
        for (std::size_t i = 0; i < items.size(); ++i)
            add(makeRow(items[i], static_cast<int>(i)));
    }

    [[nodiscard]] const std::shared_ptr<TouchList>& list() const { return list_; }
    [[nodiscard]] DragTapGuard& guard() { return guard_; }

    // Takes out every child of the holder but the first (its drawn background), so that a
    // list can be built anew in it.
    static void keepFirstChild(rt::Container& holder);

private:
    std::shared_ptr<TouchList> list_;
    DragTapGuard guard_;
};
