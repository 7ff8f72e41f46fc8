#pragma once

#include "core/time/Clock.h"

#include <QList>
#include <QPointer>

namespace quoven::test {

class VirtualTimer;

// A clock that only moves when the test says so. Timers fire in due order,
// each with now() set to its own due time, so waits of 300 ms or 30 days run
// instantly and exactly.
class VirtualClock final : public Clock
{
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2026, 12, 15), QTime(3, 0), Qt::UTC));
    ~VirtualClock() override;

    QDateTime now() const override { return m_now; }
    ClockTimer *createTimer(QObject *parent = nullptr) override;

    // Moves time forward, firing every timer that falls due on the way.
    void advance(std::chrono::milliseconds by);
    void setNow(const QDateTime &now) { m_now = now; }

    // Active timers, and the due time of the earliest one.
    int pendingTimers() const;
    std::optional<qint64> nextDueInMs() const;

    // Processes events (real time, up to timeoutMs) until at least `count`
    // timers are active. Lets a test wait for code that arms its next timer
    // after a network round trip.
    bool waitForTimers(int count = 1, int timeoutMs = 5000);

    // Installs itself as the process clock for the life of the object.
    void install();

private:
    friend class VirtualTimer;
    QDateTime m_now;
    QList<QPointer<VirtualTimer>> m_timers;
    quint64 m_sequence = 0;
    bool m_installed = false;
};

}  // namespace quoven::test
