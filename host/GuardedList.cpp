/*
 * Builds a touch list in a holder and ties a tap guard to both. Each added row is attached to the
 * guard before it joins the list.
 */
#include "host/GuardedList.h"

#include "host/ListHolder.h"
#include "runtime/Container.h"
#include "touchlist/controls/TouchList.h"

// The guard takes list_ in its constructor, so list_ must stay declared before guard_.
GuardedList::GuardedList(
    const std::shared_ptr<rt::Container>& holder, double verticalGap, RowHandler onRow, std::string tapTargetName)
    : list_(addTouchList(*holder, verticalGap))
    , guard_(holder, list_, std::move(onRow), std::move(tapTargetName))
{
    guard_.arm();
}

void GuardedList::add(const std::shared_ptr<rt::DisplayObject>& row)
{
    guard_.attach(*row);
    list_->addListItems(row);
}

void GuardedList::keepFirstChild(rt::Container& holder)
{
    // Removing from the end leaves index 0 untouched; a holder with one child or none stays as it
    // is.
    while (holder.numChildren() > 1)
        holder.removeChildAt(holder.numChildren() - 1);
}
