/*
 * Passes type and flags to the base event and keeps shared ownership of the renderer it reports.
 */
#include "touchlist/events/ListItemEvent.h"

#include "touchlist/renderers/ITouchListItemRenderer.h"

ListItemEvent::ListItemEvent(
    std::string type, std::shared_ptr<ITouchListItemRenderer> renderer, bool bubbles, bool cancelable)
    : rt::Event(std::move(type), bubbles, cancelable)
    , renderer(std::move(renderer))
{
}
