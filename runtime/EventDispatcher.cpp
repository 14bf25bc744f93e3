/*
 * Keeps listeners in lists by event type and runs them along a path that is fixed before the first
 * one is called. Removal sets an entry's removed flag besides dropping it from the list, because a
 * delivery under way walks a copy of that list and learns of the removal only from the flag.
 */
#include "runtime/EventDispatcher.h"

#include <algorithm>

namespace rt {

// Shared by all dispatchers, so listeners of different objects also get different ids, starting at
// 1.
int EventDispatcher::nextId_ = 1;

ListenerEntry::ListenerEntry(
    int id, std::function<void(Event&)> listener, EventDispatcher* dispatcher, std::string type)
    : id(id)
    , listener(std::move(listener))
    , dispatcher(dispatcher)
    , type(std::move(type))
{
}

// The dispatcher pointer does not own its object, so this may be called only while removed is
// still false; the dispatcher's destructor sets it.
void ListenerEntry::unregister() { dispatcher->remove(*this); }

EventDispatcher::~EventDispatcher()
{
    // Handles that outlive this object must find their listeners gone.
    for (auto& [type, entries] : listeners_)
        for (auto& e : entries)
            e->removed = true;
}

std::shared_ptr<ListenerEntry> EventDispatcher::add(const std::string& type, Listener listener)
{
    auto entry = std::make_shared<ListenerEntry>(nextId_++, std::move(listener), this, type);
    listeners_[type].push_back(entry);
    return entry;
}

int EventDispatcher::addEventListener(const std::string& type, Listener listener)
{
    return add(type, std::move(listener))->id;
}

ListenerHandle EventDispatcher::listen(const std::string& type, Listener listener)
{
    return ListenerHandle(add(type, std::move(listener)));
}

void EventDispatcher::remove(ListenerEntry& entry)
{
    entry.removed = true;
    auto it = listeners_.find(entry.type);
    if (it != listeners_.end())
        std::erase_if(it->second, [](const auto& e) { return e->removed; });
}

void EventDispatcher::removeEventListener(const std::string& type, int id)
{
    auto it = listeners_.find(type);
    if (it == listeners_.end())
        return;
    for (auto& e : it->second)
        if (e->id == id)
            e->removed = true;
    std::erase_if(it->second, [](const auto& e) { return e->removed; });
}

void EventDispatcher::removeAllEventListeners()
{
    // Flagged before the lists are cleared, since a running delivery holds its own references to
    // the entries and would otherwise still call them.
    for (auto& [type, entries] : listeners_)
        for (auto& e : entries)
            e->removed = true;
    listeners_.clear();
}

bool EventDispatcher::hasEventListener(const std::string& type) const
{
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

bool EventDispatcher::dispatchEvent(Event& event)
{
    std::vector<EventDispatcher*> path;
    std::vector<std::shared_ptr<void>> alive;
    // For a row inside a list, a bubbling event gives the path row, list and on upwards; one that
    // does not bubble gives the row alone. The path holds raw pointers, so alive keeps whatever
    // owners keepAlive returns until the walk ends.
    for (EventDispatcher* node = this; node; node = event.bubbles() ? node->eventParent() : nullptr) {
        path.push_back(node);
        alive.push_back(node->keepAlive());
    }
    event.target_ = this;
    // Clears what an earlier dispatch left, so that an event stopped once can be sent again.
    event.propagationStopped_ = false;
    event.immediateStopped_ = false;
    for (EventDispatcher* node : path) {
        event.currentTarget_ = node;
        node->deliver(event);
        if (event.propagationStopped())
            break;
    }
    event.currentTarget_ = nullptr;
    return !event.defaultPrevented();
}

void EventDispatcher::deliver(Event& event)
{
    auto it = listeners_.find(event.type());
    if (it == listeners_.end())
        return;
    // A snapshot: listeners added meanwhile wait for the next event, removed ones are skipped.
    auto snapshot = it->second;
    // The snapshot shares ownership of the entries, so a listener that removes itself is not
    // destroyed while it runs. If the first of two listeners removes the second, the second is
    // still in the snapshot but is skipped by its flag.
    for (auto& entry : snapshot) {
        if (entry->removed)
            continue;
        entry->listener(event);
        if (event.immediatePropagationStopped())
            break;
    }
}

} // namespace rt
