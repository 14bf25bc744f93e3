/*
 * Carries the milliseconds left from a countdown tick to its listeners, and copies itself on
 * request.
 */
#include "app/CountDownEvent.h"

CountDownEvent::CountDownEvent(const std::string& type, double millisecondsLeft)
    : rt::Event(type, false, false)
    , millisecondsLeft(millisecondsLeft)
{
}

std::unique_ptr<CountDownEvent> CountDownEvent::clone() const
{
    return std::make_unique<CountDownEvent>(type(), millisecondsLeft);
}
