/*
 * Builds an event that has no target yet and is neither stopped nor cancelled.
 */
#include "runtime/Event.h"

#include <utility>

namespace rt {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type))
    , bubbles_(bubbles)
    , cancelable_(cancelable)
{
}

} // namespace rt
