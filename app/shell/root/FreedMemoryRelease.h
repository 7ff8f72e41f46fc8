#pragma once

#include <QObject>
#include <QSet>
#include <QTimer>
#include <functional>

namespace quoven {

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

    // `release` does the releasing; by default releaseNow().
    explicit FreedMemoryRelease(QObject *parent = nullptr, std::function<void()> release = {});

    // Releases once `page` has been destroyed.
    void watchPage(const QObject *page);

    // The C library's own trim where there is one; nothing elsewhere.
    static void releaseNow();

private:
    void queueRelease();

    std::function<void()> m_release;
    QSet<const QObject *> m_watched;
    // Wall time on purpose: this pass changes nothing a user or a test can
    // see, so it stays out of the app clock's timers that tests count and
    // drive.
    QTimer m_settled;
    bool m_queued = false;
};

}  // namespace quoven
