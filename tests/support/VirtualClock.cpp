#include "support/VirtualClock.h"

#include "core/time/ClockStop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QVariant>
#include <algorithm>

namespace quoven::test {

class VirtualTimer final : public ClockTimer
{
public:
    VirtualTimer(VirtualClock *clock, QObject *parent)
        : ClockTimer(parent)
        , m_clock(clock)
    {
    }

    void start(std::chrono::milliseconds interval) override
    {
        // A timer that outlives its clock (work still in flight when a test
        // ends) never falls due.
        if (!m_clock)
            return;
        m_interval = std::max<qint64>(0, interval.count());
        m_due = m_clock->m_now.toMSecsSinceEpoch() + m_interval;
        m_order = ++m_clock->m_sequence;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void setSingleShot(bool singleShot) override { m_singleShot = singleShot; }

    // The clock is going away. A wait marked on this timer ends now, with a
    // failure, instead of leaving its coroutines suspended for good; it may
    // be a wait on something else that this timer only bounds, so the timer
    // need not be running.
    void detach()
    {
        m_clock = nullptr;
        m_active = false;
        if (property(clockWaitEndsWhenStoppedProperty).toBool()) {
            setProperty(clockStoppedProperty, true);
            Q_EMIT timeout();
        }
    }

    qint64 due() const { return m_due; }
    quint64 order() const { return m_order; }

    void fire()
    {
        if (m_singleShot) {
            m_active = false;
        } else {
            m_due += std::max<qint64>(1, m_interval);
            m_order = ++m_clock->m_sequence;
        }
        Q_EMIT timeout();
    }

private:
    VirtualClock *m_clock;
    qint64 m_interval = 0;
    qint64 m_due = 0;
    quint64 m_order = 0;
    bool m_active = false;
    bool m_singleShot = false;
};

VirtualClock::VirtualClock(QDateTime start)
    : m_now(std::move(start))
{
}

VirtualClock::~VirtualClock()
{
    // Uninstalled first: the waits that end below may arm new timers, which
    // must not land on this clock.
    if (m_installed)
        setAppClock(nullptr);
    const QList<QPointer<VirtualTimer>> timers = std::exchange(m_timers, {});
    for (const auto &timer : timers) {
        if (timer)
            timer->detach();
    }
}

void VirtualClock::install()
{
    setAppClock(this);
    m_installed = true;
}

ClockTimer *VirtualClock::createTimer(QObject *parent)
{
    auto *timer = new VirtualTimer(this, parent);
    m_timers.append(timer);
    return timer;
}

void VirtualClock::advance(std::chrono::milliseconds by)
{
    const qint64 target = m_now.toMSecsSinceEpoch() + std::max<qint64>(0, by.count());
    for (;;) {
        m_timers.removeIf([](const QPointer<VirtualTimer> &t) { return t.isNull(); });
        VirtualTimer *next = nullptr;
        for (const auto &t : std::as_const(m_timers)) {
            if (!t->isActive() || t->due() > target)
                continue;
            if (!next || t->due() < next->due() || (t->due() == next->due() && t->order() < next->order()))
                next = t.data();
        }
        if (!next)
            break;
        m_now = QDateTime::fromMSecsSinceEpoch(next->due(), Qt::UTC);
        next->fire();
        // Let queued work that the timer started (deferred calls, deleteLater)
        // run before the next timer, as it would in real time.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    m_now = QDateTime::fromMSecsSinceEpoch(target, Qt::UTC);
}

int VirtualClock::pendingTimers() const
{
    return int(std::count_if(m_timers.cbegin(), m_timers.cend(),
                             [](const QPointer<VirtualTimer> &t) { return t && t->isActive(); }));
}

std::optional<qint64> VirtualClock::nextDueInMs() const
{
    std::optional<qint64> best;
    for (const auto &t : m_timers) {
        if (t && t->isActive() && (!best || t->due() < *best))
            best = t->due();
    }
    if (!best)
        return std::nullopt;
    return *best - m_now.toMSecsSinceEpoch();
}

bool VirtualClock::waitForTimers(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (pendingTimers() < count) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace quoven::test
