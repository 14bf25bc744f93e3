#pragma once

#include <memory>
#include <string>

#include "runtime/Event.h"

class ITouchListItemRenderer;

// What a list item reports to its TouchList, and what the list reports to its own listeners.
class ListItemEvent : public rt::Event {
public:
    static constexpr const char* ITEM_SELECTED = "itemSelected";
    static constexpr const char* ITEM_PRESS = "itemPressed";

    ListItemEvent(std::string type, std::shared_ptr<ITouchListItemRenderer> renderer, bool bubbles = false,
        bool cancelable = false);

    // The item that the event is about.
    std::shared_ptr<ITouchListItemRenderer> renderer;
};
