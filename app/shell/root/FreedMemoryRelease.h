#pragma once

#include <QObject>
#include <QSet>
#include <functional>

namespace quoven {

class Clock;
class ClockTimer;

// Hands the memory a left page freed back to the system. The C library keeps
// freed blocks for reuse, so a page's tables, replies and pictures, once
// deleted, still count in the process's resident size, and the free space
// between blocks still in use is never returned by itself. When a watched
// page is destroyed, the free space is released in one pass on the next turn
// of the event loop (a few milliseconds); pages that go together release
// once. The page that follows frees its own loading's leftovers (replies
// read, lists replaced) while it settles, so a second pass follows
// settleDelayMs after the last page left.
class FreedMemoryRelease final : public QObject
{
public:
    static constexpr int settleDelayMs = 1500;

    // `release` does the releasing; by default releaseNow(). `clock` times
    // the second pass; by default wall time of its own (see m_settled).
    explicit FreedMemoryRelease(QObject *parent = nullptr, std::function<void()> release = {},
                                Clock *clock = nullptr);

    // Releases once `page` has been destroyed.
    void watchPage(const QObject *page);

    // The C library's own trim where there is one; nothing elsewhere.
    static void releaseNow();

private:
    void queueRelease();

    std::function<void()> m_release;
    QSet<const QObject *> m_watched;
    // By default on wall time of its own, not on the app clock: this pass
    // changes nothing a user or a test of another piece can see, so it
    // stays out of the app clock's timers that those tests count and drive.
    // Its own test hands it a clock to drive.
    ClockTimer *m_settled;
    bool m_queued = false;
};

}  // namespace quoven
