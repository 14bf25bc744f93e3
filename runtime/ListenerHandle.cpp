#include "runtime/ListenerHandle.h"

namespace rt {

ListenerHandle::ListenerHandle(std::weak_ptr<Registration> registration)
    : registration_(std::move(registration))
{
}

ListenerHandle::~ListenerHandle() { reset(); }

ListenerHandle::ListenerHandle(ListenerHandle&& other) noexcept
    : registration_(std::move(other.registration_))
{
    other.registration_.reset();
}

ListenerHandle& ListenerHandle::operator=(ListenerHandle&& other) noexcept
{
    if (this != &other) {
        reset();
        registration_ = std::move(other.registration_);
        other.registration_.reset();
    }
    return *this;
}

void ListenerHandle::reset()
{
    // A registration that is still alive is held by its source's list or by a delivery of that
    // source in progress, so the source is alive too; a source that ends marks its own removed.
    if (auto registration = registration_.lock(); registration && !registration->removed)
        registration->unregister();
    registration_.reset();
}

bool ListenerHandle::active() const
{
    auto registration = registration_.lock();
    return registration && !registration->removed;
}

} // namespace rt
