#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/ListenerHandle.h"

namespace rt {

// The listeners of a source that is not a display object (the development log, the application's
// activation and keys), each registered for as long as its handle lives and called in the order
// added.
template <typename... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    ListenerList() = default;
    ~ListenerList() { clear(); }
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    [[nodiscard]] ListenerHandle add(Listener listener)
    {
        auto entry = std::make_shared<Entry>(std::move(listener), *this);
        entries_.push_back(entry);
        return ListenerHandle(entry);
    }

    // Calls the listeners registered when the call begins, skipping one removed meanwhile (a
    // listener may remove itself or another while it runs).
    void call(Args... args)
    {
        const auto current = entries_;
        for (const auto& entry : current)
            if (!entry->removed)
                entry->listener(args...);
    }

    // Removes every listener; their handles find them gone.
    void clear()
    {
        for (const auto& entry : entries_)
            entry->removed = true;
        entries_.clear();
    }

private:
    struct Entry : Registration {
        Entry(Listener listener, ListenerList& list)
            : listener(std::move(listener))
            , list(list)
        {
        }
        void unregister() override
        {
            removed = true;
            std::erase_if(list.entries_, [](const auto& e) { return e->removed; });
        }
        Listener listener;
        ListenerList& list;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace rt
