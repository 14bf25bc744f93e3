#pragma once

#include <memory>

#include "runtime/Container.h"
#include "touchlist/controls/TouchList.h"

// A TouchList as large as its placed holder measures before the list goes in, added on top
// of the holder's drawn children (so it is on screen, ready for items, when this returns).
inline std::shared_ptr<TouchList> addTouchList(rt::Container& holder, double verticalGap)
{
    auto list = std::make_shared<TouchList>(holder.width(), holder.height(), verticalGap);
    holder.addChild(list);
    return list;
}
