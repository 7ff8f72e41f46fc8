/*
 * Checks when the callback given to FreedMemoryRelease runs compared with the destruction of the
 * QObjects it watches. The tests play the part of pages with plain QObjects, destroy them by
 * resetting their unique_ptr, and count calls in a local variable that the callback captures by
 * reference. Reading the count before and after processEvents tells a call made inside the
 * destructor from one that waited for the event loop. The test of the delayed second release steps
 * a VirtualClock, so it needs no real waiting.
 */
#include "shell/root/FreedMemoryRelease.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

using namespace quoven;
using quoven::test::VirtualClock;

// The release runs after a left page is gone, never while it is being torn
// down, and once for pages that go in the same turn.
class FreedMemoryReleaseTest : public QObject
{
    Q_OBJECT

private slots:
    void releasesOnceAfterTheLeftPagesAreGone_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("destroyed");
        QTest::addColumn<int>("releases");

        QTest::newRow("a page still shown") << 1 << 0 << 0;
        QTest::newRow("a page left") << 1 << 1 << 1;
        QTest::newRow("three pages left together") << 3 << 3 << 1;
        QTest::newRow("one of two left") << 2 << 1 << 1;
    }

    void releasesOnceAfterTheLeftPagesAreGone()
    {
        QFETCH(int, pages);
        QFETCH(int, destroyed);
        QFETCH(int, releases);

        int released = 0;
        // Starts at -1, which count_if can never give, so a callback that did not run cannot pass
        // for a count of pages.
        int alivePagesAtRelease = -1;
        // Declared before the release and so destroyed after it: pages a row leaves alive die when
        // nothing watches them any more.
        std::vector<std::unique_ptr<QObject>> shown(pages);
        FreedMemoryRelease release(nullptr, [&] {
            ++released;
            alivePagesAtRelease = int(std::count_if(shown.begin(), shown.end(), [](const auto &p) { return bool(p); }));
        });
        for (auto &page : shown) {
            page = std::make_unique<QObject>();
            release.watchPage(page.get());
            release.watchPage(page.get());  // watched again: still one release
        }
        for (int i = 0; i < destroyed; ++i)
            shown[i].reset();
        QCOMPARE(released, 0);  // not inside the teardown
        QCoreApplication::processEvents();
        QCOMPARE(released, releases);
        // A row without a release leaves the value at -1, so there is nothing to compare. For two
        // pages with one destroyed the callback must have counted 2 - 1 = 1.
        if (releases)
            QCOMPARE(alivePagesAtRelease, pages - destroyed);
    }

    void aLaterPageReleasesAgain()
    {
        int released = 0;
        FreedMemoryRelease release(nullptr, [&] { ++released; });
        auto first = std::make_unique<QObject>();
        release.watchPage(first.get());
        first.reset();
        // Ends the first turn. Without it both pages would go in the same turn and share one
        // release, like the row of three pages.
        QCoreApplication::processEvents();
        auto second = std::make_unique<QObject>();
        release.watchPage(second.get());
        second.reset();
        QCoreApplication::processEvents();
        QCOMPARE(released, 2);
    }

    // What the next page freed while it loaded goes back once it settled,
    // and not before.
    void releasesAgainOnceTheNextPageSettled()
    {
        VirtualClock clock;
        int released = 0;
        FreedMemoryRelease release(nullptr, [&] { ++released; }, &clock);
        auto page = std::make_unique<QObject>();
        release.watchPage(page.get());
        page.reset();
        QCoreApplication::processEvents();
        QCOMPARE(released, 1);
        // One millisecond short of the delay the count must still be 1; the single millisecond
        // after it brings the second release.
        clock.advance(std::chrono::milliseconds(FreedMemoryRelease::settleDelayMs - 1));
        QCOMPARE(released, 1);
        clock.advance(std::chrono::milliseconds(1));
        QCOMPARE(released, 2);
        // With no timer left, the second release cannot lead to a third.
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void nothingRunsWhenTheReleaseGoesFirst()
    {
        int released = 0;
        auto page = std::make_unique<QObject>();
        {
            // The inner block destroys the release while the page still lives, so the page's later
            // destruction must not reach the callback.
            FreedMemoryRelease release(nullptr, [&] { ++released; });
            release.watchPage(page.get());
        }
        page.reset();
        QCoreApplication::processEvents();
        QCOMPARE(released, 0);
    }
};

QUOVEN_TEST(FreedMemoryReleaseTest)
#include "FreedMemoryReleaseTest.moc"
