#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace testsupport {

// Runs the Qt event loop until the condition holds; false if it still does not hold after
// timeoutMs. It blocks on events rather than sleeping; a short timer wakes it so that the
// condition is checked again even when nothing else happens.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    QTimer wake;
    wake.start(10);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace testsupport

using testsupport::waitUntil;
