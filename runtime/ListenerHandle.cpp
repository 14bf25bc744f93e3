#include "runtime/ListenerHandle.h"

#include "runtime/EventDispatcher.h"

namespace rt {

ListenerHandle::ListenerHandle(std::weak_ptr<ListenerEntry> entry)
    : entry_(std::move(entry))
{
}

ListenerHandle::~ListenerHandle() { reset(); }

ListenerHandle::ListenerHandle(ListenerHandle&& other) noexcept
    : entry_(std::move(other.entry_))
{
    other.entry_.reset();
}

ListenerHandle& ListenerHandle::operator=(ListenerHandle&& other) noexcept
{
    if (this != &other) {
        reset();
        entry_ = std::move(other.entry_);
        other.entry_.reset();
    }
    return *this;
}

void ListenerHandle::reset()
{
    // An entry that is still alive is held by its dispatcher's list or by a delivery of that
    // dispatcher in progress, so the dispatcher is alive too.
    if (auto entry = entry_.lock(); entry && !entry->removed)
        entry->dispatcher->remove(*entry);
    entry_.reset();
}

bool ListenerHandle::active() const
{
    auto entry = entry_.lock();
    return entry && !entry->removed;
}

} // namespace rt
