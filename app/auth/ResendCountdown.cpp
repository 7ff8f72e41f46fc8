/*
 * Counts whole seconds down on a repeating app-clock timer and reports each new value through
 * changed(). For example, start(3) emits 3 at once, then 2, 1 and 0, where the timer stops.
 */
#include "auth/ResendCountdown.h"

#include "core/time/Clock.h"

#include <algorithm>

namespace quoven {

ResendCountdown::ResendCountdown(QObject *parent)
    : QObject(parent)
    , m_timer(appClock().createTimer(this))
{
    m_timer->setSingleShot(false);
    connect(m_timer, &ClockTimer::timeout, this, &ResendCountdown::tick);
}

void ResendCountdown::start(int seconds)
{
    m_timer->stop();
    m_seconds = std::max(0, seconds);
    if (m_seconds > 0)
        m_timer->start(std::chrono::seconds(1));
    Q_EMIT changed(m_seconds);
}

void ResendCountdown::stop()
{
    // Keeps the remaining seconds and emits nothing, so canSend() stays false if any were left.
    m_timer->stop();
}

bool ResendCountdown::isTicking() const
{
    return m_timer->isActive();
}

void ResendCountdown::tick()
{
    if (m_seconds > 0)
        --m_seconds;
    if (m_seconds <= 0)
        m_timer->stop();
    Q_EMIT changed(m_seconds);
}

}  // namespace quoven
