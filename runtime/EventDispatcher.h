#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Event.h"
#include "runtime/ListenerHandle.h"

namespace rt {

class EventDispatcher;

// One registered listener. Shared between the dispatcher's list, a delivery in progress and
// (weakly) its handle, so that removing it while it runs is safe.
struct ListenerEntry : Registration {
    ListenerEntry(int id, std::function<void(Event&)> listener, EventDispatcher* dispatcher, std::string type);
    void unregister() override;
    int id;
    std::function<void(Event&)> listener;
    EventDispatcher* dispatcher;
    std::string type;
};

// Holds listeners per event type and delivers events. Delivery lives in dispatchEvent alone:
// the path from the target up through its containers is built first, then the listeners
// along it run, and the walk ends where a listener stopped the event.
class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // A listener for as long as this object lives (an object listening to itself or to its own
    // children). Returns an id for removeEventListener.
    int addEventListener(const std::string& type, Listener listener);
    // A listener for as long as the returned handle lives.
    [[nodiscard]] ListenerHandle listen(const std::string& type, Listener listener);
    void removeEventListener(const std::string& type, int id);
    // Drops every listener of every type (a discarded tree lets go of what they hold).
    void removeAllEventListeners();
    [[nodiscard]] bool hasEventListener(const std::string& type) const;

    // Delivers the event to this object and, if it bubbles, to each container in turn.
    // Returns false if a listener prevented its default action.
    bool dispatchEvent(Event& event);

protected:
    // The next object on a bubbling path; none by default.
    [[nodiscard]] virtual EventDispatcher* eventParent() const { return nullptr; }
    // Keeps the object alive while an event walks past it (a listener may remove it).
    [[nodiscard]] virtual std::shared_ptr<void> keepAlive() { return {}; }

private:
    friend struct ListenerEntry;
    std::shared_ptr<ListenerEntry> add(const std::string& type, Listener listener);
    void remove(ListenerEntry& entry);
    void deliver(Event& event);
    std::map<std::string, std::vector<std::shared_ptr<ListenerEntry>>, std::less<>> listeners_;
    static int nextId_;
};

} // namespace rt
