#include "shell/root/FreedMemoryRelease.h"

#include "core/time/Clock.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quoven {

namespace {

Clock &ownWallClock()
{
    static RealClock clock;
    return clock;
}

}  // namespace

FreedMemoryRelease::FreedMemoryRelease(QObject *parent, std::function<void()> release, Clock *clock)
    : QObject(parent)
    , m_release(release ? std::move(release) : std::function<void()>(&FreedMemoryRelease::releaseNow))
    , m_settled((clock ? *clock : ownWallClock()).createTimer(this))
{
    m_settled->setSingleShot(true);
    connect(m_settled, &ClockTimer::timeout, this, [this] { m_release(); });
}

void FreedMemoryRelease::watchPage(const QObject *page)
{
    if (!page || m_watched.contains(page))
        return;
    m_watched.insert(page);
    connect(page, &QObject::destroyed, this, [this, page] {
        m_watched.remove(page);
        queueRelease();
    });
}

void FreedMemoryRelease::queueRelease()
{
    // Destroyed signals come while the page's children are still being
    // deleted: release once they all are, and once for pages going together.
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_queued = false;
        m_release();
        m_settled->start(std::chrono::milliseconds(settleDelayMs));
    }, Qt::QueuedConnection);
}

void FreedMemoryRelease::releaseNow()
{
#if defined(__GLIBC__)
    // Every arena, free pages between used blocks included; 0 keeps no slack
    // at the top, which the next page's first allocations win back cheaply.
    malloc_trim(0);
#endif
}

}  // namespace quoven
