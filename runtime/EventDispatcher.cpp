#include "runtime/EventDispatcher.h"

#include <algorithm>

namespace rt {

int EventDispatcher::nextId_ = 1;

int EventDispatcher::addEventListener(const std::string& type, Listener listener, const void* owner)
{
    int id = nextId_++;
    listeners_[type].push_back(std::make_shared<Entry>(Entry { id, owner, std::move(listener) }));
    return id;
}

void EventDispatcher::removeEventListener(const std::string& type, int id)
{
    auto it = listeners_.find(type);
    if (it == listeners_.end())
        return;
    auto& entries = it->second;
    for (auto& e : entries)
        if (e->id == id)
            e->removed = true;
    std::erase_if(entries, [](const auto& e) { return e->removed; });
}

void EventDispatcher::removeEventListeners(const std::string& type, const void* owner)
{
    auto it = listeners_.find(type);
    if (it == listeners_.end())
        return;
    auto& entries = it->second;
    for (auto& e : entries)
        if (e->owner == owner)
            e->removed = true;
    std::erase_if(entries, [](const auto& e) { return e->removed; });
}

void EventDispatcher::removeAllEventListeners()
{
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

bool EventDispatcher::hasEventListener(const std::string& type, const void* owner) const
{
    auto it = listeners_.find(type);
    if (it == listeners_.end())
        return false;
    return std::any_of(it->second.begin(), it->second.end(), [owner](const auto& e) { return e->owner == owner; });
}

bool EventDispatcher::dispatchEvent(Event& event)
{
    std::vector<EventDispatcher*> path;
    std::vector<std::shared_ptr<void>> alive;
    for (EventDispatcher* node = this; node; node = event.bubbles() ? node->eventParent() : nullptr) {
        path.push_back(node);
        alive.push_back(node->keepAlive());
    }
    event.target_ = this;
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
    for (auto& entry : snapshot) {
        if (entry->removed)
            continue;
        entry->listener(event);
        if (event.immediatePropagationStopped())
            break;
    }
}

} // namespace rt
