/*
 * Spaces out reload passes with one single-shot timer, whose running state is the window itself.
 * An event outside the window goes straight to runPass; one inside it is merged into m_pending,
 * which windowEnded hands on. Orders at 0 ms, tables at 300 ms and orders at 600 ms give a pass
 * for orders at once and one for both at about 1000 ms.
 */
#include "store/LiveRefreshThrottle.h"

#include "core/time/Clock.h"

#include <QPointer>

namespace quoven {

LiveRefreshThrottle::LiveRefreshThrottle(std::function<void(LiveRefreshPass)> pass, QObject *parent)
    : QObject(parent)
    , m_pass(std::move(pass))
    , m_window(appClock().createTimer(this))
{
    m_window->setSingleShot(true);
    connect(m_window, &ClockTimer::timeout, this, [this] { windowEnded(); });
}

void LiveRefreshThrottle::add(RealtimeEvent event)
{
    LiveRefreshPass pass;
    pass.orders = event == RealtimeEvent::orders;
    pass.tables = event == RealtimeEvent::tables;
    if (m_window->isActive()) {
        m_pending.orders = m_pending.orders || pass.orders;
        m_pending.tables = m_pending.tables || pass.tables;
        return;
    }
    runPass(pass);
}

void LiveRefreshThrottle::reset()
{
    m_window->stop();
    m_pending = {};
}

bool LiveRefreshThrottle::isWindowOpen() const
{
    return m_window->isActive();
}

void LiveRefreshThrottle::windowEnded()
{
    // Emptied before the pass runs, so events the pass causes are gathered afresh. With nothing
    // gathered no new window opens, and the next event is acted on at once.
    const LiveRefreshPass gathered = std::exchange(m_pending, LiveRefreshPass{});
    if (gathered.orders || gathered.tables)
        runPass(gathered);
}

void LiveRefreshThrottle::runPass(LiveRefreshPass pass)
{
    // The window opens before the pass runs, so events the pass itself
    // causes are gathered, not acted on at once.
    m_window->start(std::chrono::milliseconds(windowMs));
    QPointer<LiveRefreshThrottle> self(this);
    if (m_pass)
        m_pass(pass);
}

}  // namespace quoven
