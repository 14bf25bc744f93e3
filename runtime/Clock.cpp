/*
 * Supplies the current time and drives timers, by default with one QTimer for each attached timer.
 * Clock keeps the set of attached timers and hands the actual scheduling to its subclass, so with
 * QtClock a timer sits both in the base set and in the subclass's own map until it is detached.
 */
#include "runtime/Clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <map>
#include <memory>

#include "runtime/Timer.h"

namespace rt {

namespace {

// Qt's event loop drives each timer with a QTimer of its own.
class QtClock : public Clock {
public:
    QtClock() { elapsed_.start(); }
    [[nodiscard]] double now() const override { return static_cast<double>(elapsed_.nsecsElapsed()) / 1e6; }
    [[nodiscard]] double wallTime() const override { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()); }

protected:
    void schedule(Timer& timer) override
    {
        auto qt = std::make_unique<QTimer>();
        qt->setTimerType(Qt::PreciseTimer);
        qt->setInterval(static_cast<int>(timer.period()));
        Timer* target = &timer;
        QObject::connect(qt.get(), &QTimer::timeout, [target] { target->fire(); });
        qt->start();
        timers_[&timer] = std::move(qt);
    }
    void unschedule(Timer& timer) override
    {
        auto it = timers_.find(&timer);
        if (it == timers_.end())
            return;
        // The QTimer may be the one whose signal is running: let the event loop delete it.
        it->second->stop();
        // Ownership is given up before the erase, which would otherwise delete the QTimer on the
        // spot.
        it->second.release()->deleteLater();
        timers_.erase(it);
    }

private:
    QElapsedTimer elapsed_;
    std::map<Timer*, std::unique_ptr<QTimer>> timers_;
};

Clock* installed = nullptr;

} // namespace

Clock::~Clock()
{
    // The subclass part is already destroyed here, so unschedule cannot be called; the timers are
    // only told to let go.
    for (Timer* timer : timers_)
        timer->clockGone();
}

void Clock::attach(Timer& timer)
{
    timers_.insert(&timer);
    schedule(timer);
}

void Clock::detach(Timer& timer)
{
    timers_.erase(&timer);
    unschedule(timer);
}

Clock& Clock::current()
{
    static QtClock qtClock;
    return installed ? *installed : qtClock;
}

void Clock::install(Clock* clock) { installed = clock; }

} // namespace rt
