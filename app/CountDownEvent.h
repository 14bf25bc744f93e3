#pragma once

#include <memory>

#include "runtime/Event.h"

// One update of a countdown: the whole milliseconds left until its target, never below 0.
class CountDownEvent : public rt::Event {
public:
    static constexpr const char* UPDATE = "update";

    CountDownEvent(const std::string& type, double millisecondsLeft);

    // A new event of the same type with the same time left (the runtime's events copy by value;
    // this keeps the type when the copy is made through a CountDownEvent).
    [[nodiscard]] std::unique_ptr<CountDownEvent> clone() const;

    double millisecondsLeft;
};
