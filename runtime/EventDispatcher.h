#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Event.h"

namespace rt {

// Holds listeners per event type and delivers events. Delivery lives in dispatchEvent alone:
// the path from the target up through its containers is built first, then the listeners
// along it run, and the walk ends where a listener stopped the event.
class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Returns an id for removeEventListener. The owner is a tag (usually the object that
    // registered) with which all of its listeners of a type can be removed at once.
    int addEventListener(const std::string& type, Listener listener, const void* owner = nullptr);
    void removeEventListener(const std::string& type, int id);
    void removeEventListeners(const std::string& type, const void* owner);
    // Drops every listener of every type (a discarded tree lets go of what they hold).
    void removeAllEventListeners();
    [[nodiscard]] bool hasEventListener(const std::string& type) const;
    [[nodiscard]] bool hasEventListener(const std::string& type, const void* owner) const;

    // Delivers the event to this object and, if it bubbles, to each container in turn.
    // Returns false if a listener prevented its default action.
    bool dispatchEvent(Event& event);

protected:
    // The next object on a bubbling path; none by default.
    [[nodiscard]] virtual EventDispatcher* eventParent() const { return nullptr; }
    // Keeps the object alive while an event walks past it (a listener may remove it).
    [[nodiscard]] virtual std::shared_ptr<void> keepAlive() { return {}; }

private:
    struct Entry {
        int id;
        const void* owner;
        Listener listener;
        bool removed = false;
    };
    void deliver(Event& event);
    std::map<std::string, std::vector<std::shared_ptr<Entry>>, std::less<>> listeners_;
    static int nextId_;
};

} // namespace rt
