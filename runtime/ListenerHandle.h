#pragma once

#include <memory>

namespace rt {

struct ListenerEntry;

// Owns one listener: the listener is removed when its handle is destroyed or reset. An object
// that listens to something that may outlive it (the stage, a row, a load) holds the handles
// of its listeners as members, so it never has to detach them by hand.
class ListenerHandle {
public:
    ListenerHandle() = default;
    explicit ListenerHandle(std::weak_ptr<ListenerEntry> entry);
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
    std::weak_ptr<ListenerEntry> entry_;
};

} // namespace rt
