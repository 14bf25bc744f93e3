#pragma once

#include <memory>

namespace rt {

// One registered listener, as its handle sees it, whatever it listens to (an object's events,
// the development log, the application's keys).
struct Registration {
    virtual ~Registration() = default;
    // Takes the listener off its source; called only while it is still registered.
    virtual void unregister() = 0;
    bool removed = false;
};

// Owns one listener: the listener is removed when its handle is destroyed or reset. An object
// that listens to something that may outlive it (the stage, a row, a load, the log) holds the
// handles of its listeners as members, so it never has to detach them by hand.
class ListenerHandle {
public:
    ListenerHandle() = default;
    explicit ListenerHandle(std::weak_ptr<Registration> registration);
    ~ListenerHandle();
    ListenerHandle(ListenerHandle&& other) noexcept;
    ListenerHandle& operator=(ListenerHandle&& other) noexcept;
    ListenerHandle(const ListenerHandle&) = delete;
    ListenerHandle& operator=(const ListenerHandle&) = delete;

    // Removes the listener now (nothing happens if it is gone already).
    void reset();
    // Whether the listener is still registered.
    [[nodiscard]] bool active() const;

private:
    std::weak_ptr<Registration> registration_;
};

} // namespace rt
