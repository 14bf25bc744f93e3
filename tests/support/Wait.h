#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <functional>

namespace testsupport {

// Runs the Qt event loop until the condition holds; false if it still does not hold after
// timeoutMs. Never sleeps: it waits on events, with a short cap so that the condition is
// checked again even when nothing happens.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

} // namespace testsupport

using testsupport::waitUntil;
