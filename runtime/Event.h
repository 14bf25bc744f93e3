#pragma once

#include <string>

namespace rt {

class DisplayObject;
class EventDispatcher;

// An event: a type text, whether it travels on from its target to the target's containers
// (bubbles), and whether it can be cancelled. Events of the app's own types derive from it.
class Event {
public:
    // Sent to an object and to each of its descendants when it is put on screen or taken off it.
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    [[nodiscard]] const std::string& type() const { return type_; }
    [[nodiscard]] bool bubbles() const { return bubbles_; }
    [[nodiscard]] bool cancelable() const { return cancelable_; }

    // The object the event was dispatched on, and the one whose listeners run now.
    [[nodiscard]] EventDispatcher* target() const { return target_; }
    [[nodiscard]] EventDispatcher* currentTarget() const { return currentTarget_; }

    // No further objects of the path receive the event; the current one finishes its listeners.
    void stopPropagation() { propagationStopped_ = true; }
    // Not even the remaining listeners of the current object run.
    void stopImmediatePropagation()
    {
        propagationStopped_ = true;
        immediateStopped_ = true;
    }
    [[nodiscard]] bool propagationStopped() const { return propagationStopped_; }
    [[nodiscard]] bool immediatePropagationStopped() const { return immediateStopped_; }

    void preventDefault()
    {
        if (cancelable_)
            defaultPrevented_ = true;
    }
    [[nodiscard]] bool defaultPrevented() const { return defaultPrevented_; }

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    bool cancelable_;
    bool propagationStopped_ = false;
    bool immediateStopped_ = false;
    bool defaultPrevented_ = false;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
};

} // namespace rt
