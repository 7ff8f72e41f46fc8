/*
 * Supplies wall time and timers, and builds two kinds of wait on them: delay for coroutines and
 * singleShot for callbacks. Both get their timer from the virtual createTimer, so they follow
 * whichever clock they are called on. appClock picks the installed clock, or the real one.
 */
#include "core/time/Clock.h"
#include "core/time/ClockStop.h"

#include <QCoroSignal>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <stdexcept>

namespace quoven {

namespace {

class RealClockTimer final : public ClockTimer
{
public:
    explicit RealClockTimer(QObject *parent)
        : ClockTimer(parent)
    {
        // Qt's default coarse timers may be off by about five percent.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    }
    void start(std::chrono::milliseconds interval) override { m_timer.start(interval); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    void setSingleShot(bool singleShot) override { m_timer.setSingleShot(singleShot); }

private:
    QTimer m_timer;
};

// Not owned: an installed clock must outlive its use here, until setAppClock replaces it.
Clock *g_clock = nullptr;

}  // namespace

const char *const clockWaitEndsWhenStoppedProperty = "quovenWaitEndsWhenClockStops";
const char *const clockStoppedProperty = "quovenClockStopped";

QCoro::Task<> Clock::delay(std::chrono::milliseconds duration)
{
    // Without a parent, the timer belongs to the coroutine frame and goes with it.
    std::unique_ptr<ClockTimer> timer(createTimer(nullptr));
    timer->setSingleShot(true);
    // A clock that stops for good ends this wait with a failure instead of
    // leaving the waiting coroutines suspended forever (see ClockStop.h); the
    // real clock never stops.
    timer->setProperty(clockWaitEndsWhenStoppedProperty, true);
    timer->start(duration);
    co_await qCoro(timer.get(), &ClockTimer::timeout);
    // The same signal ends the wait either way; the property tells a stop from a normal end.
    if (timer->property(clockStoppedProperty).toBool())
        throw std::runtime_error("the clock stopped before the wait ended");
}

void Clock::singleShot(std::chrono::milliseconds duration, QObject *context, std::function<void()> callback)
{
    // As a child of the context, the timer dies with it and the callback never runs.
    ClockTimer *timer = createTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &ClockTimer::timeout, timer, [timer, cb = std::move(callback)] {
        // Deferred because the timer is still emitting its signal; requested before the callback,
        // so the timer is not touched afterwards.
        timer->deleteLater();
        cb();
    });
    timer->start(duration);
}

QDateTime RealClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

qint64 RealClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

ClockTimer *RealClock::createTimer(QObject *parent)
{
    return new RealClockTimer(parent);
}

Clock &appClock()
{
    static RealClock real;
    // Chosen on each call, so a reference kept from earlier does not follow a later setAppClock.
    return g_clock ? *g_clock : real;
}

void setAppClock(Clock *clock)
{
    g_clock = clock;
}

}  // namespace quoven
