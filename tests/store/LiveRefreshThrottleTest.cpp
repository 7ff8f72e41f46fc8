/*
 * Feeds timed events to a LiveRefreshThrottle under a virtual clock and compares the moments at
 * which it calls back. The first event passes at once and opens a window; later ones wait for its
 * end and leave as one pass that names the kinds gathered. The table test writes events and passes
 * as short strings, while the other two count the passes of a burst and of a reset.
 */
#include "store/LiveRefreshThrottle.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"

#include <QTest>

using namespace quoven;
using namespace quoven::test;

// The once-a-second reload of the live lists: events inside the window are
// gathered and reloaded when it ends, never dropped.
class LiveRefreshThrottleTest : public QObject
{
    Q_OBJECT

    struct Seen
    {
        qint64 atMs;
        LiveRefreshPass pass;
    };

private Q_SLOTS:
    void passes_data()
    {
        // Events as "ms:o" (orders) or "ms:t" (tables); passes as
        // "ms:o", "ms:t" or "ms:ot".
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("passes");
        QTest::newRow("one event") << QStringList{"0:o"} << QStringList{"0:o"};
        QTest::newRow("second event inside the window is replayed")
            << QStringList{"0:o", "500:o"} << QStringList{"0:o", "1000:o"};
        QTest::newRow("two inside the window make one trailing pass")
            << QStringList{"0:o", "400:o", "900:o"} << QStringList{"0:o", "1000:o"};
        QTest::newRow("kinds gathered together")
            << QStringList{"0:o", "500:t", "700:o"} << QStringList{"0:o", "1000:ot"};
        // The pass at 1000 counts as a new start, so the event at 1100 falls in the window from
        // 1000 to 2000 and waits for its end.
        QTest::newRow("trailing pass opens the next window")
            << QStringList{"0:o", "500:o", "1100:t"} << QStringList{"0:o", "1000:o", "2000:t"};
        // The event comes exactly when the window ends. Nothing was gathered, so the window has
        // closed and the event passes immediately instead of waiting until 2000.
        QTest::newRow("after a quiet second the first edge acts again")
            << QStringList{"0:t", "1000:o"} << QStringList{"0:t", "1000:o"};
        // The window opened by the pass at 1000 ends empty at 2000, which leaves the event at 2500
        // free to pass at once.
        QTest::newRow("after a trailing pass and a quiet window")
            << QStringList{"0:o", "200:o", "2500:o"} << QStringList{"0:o", "1000:o", "2500:o"};
    }
    void passes()
    {
        QFETCH(QStringList, events);
        QFETCH(QStringList, passes);
        VirtualClock clock;
        clock.install();
        const qint64 start = clock.nowMs();
        QStringList seen;
        LiveRefreshThrottle throttle([&](LiveRefreshPass pass) {
            seen << QStringLiteral("%1:%2%3")
                        .arg(clock.nowMs() - start)
                        .arg(pass.orders ? "o" : "", pass.tables ? "t" : "");
        });
        for (const QString &event : events) {
            const qint64 at = event.section(u':', 0, 0).toLongLong();
            // Event times count from the start, so the clock moves by the difference: for "900:o"
            // after "400:o" it advances 500 ms. A window that ends on the way makes its pass
            // during this step.
            clock.advance(std::chrono::milliseconds(at - (clock.nowMs() - start)));
            throttle.add(event.endsWith(u'o') ? RealtimeEvent::orders : RealtimeEvent::tables);
        }
        // Runs well past the last window so that a trailing pass still waiting is recorded, and an
        // unwanted extra one would show too.
        clock.advance(std::chrono::seconds(5));
        QCOMPARE(seen, passes);
    }

    // A burst never makes more than one pass a second.
    void burstStaysAtOnePassASecond()
    {
        VirtualClock clock;
        clock.install();
        QList<qint64> at;
        LiveRefreshThrottle throttle([&](LiveRefreshPass) { at << clock.nowMs(); });
        for (int i = 0; i < 200; ++i) {
            throttle.add(i % 3 ? RealtimeEvent::orders : RealtimeEvent::tables);
            clock.advance(std::chrono::milliseconds(10));
        }
        clock.advance(std::chrono::seconds(3));
        // 200 events 10 ms apart fill 2000 ms: one pass at the first event, one at 1000 and one at
        // 2000. The last window ends with nothing gathered and adds none.
        QCOMPARE(at.size(), 3);
        for (int i = 1; i < at.size(); ++i)
            QVERIFY(at[i] - at[i - 1] >= LiveRefreshThrottle::windowMs);
    }

    void resetDropsWhatWasGathered()
    {
        VirtualClock clock;
        clock.install();
        int passes = 0;
        LiveRefreshThrottle throttle([&](LiveRefreshPass) { ++passes; });
        throttle.add(RealtimeEvent::orders);
        throttle.add(RealtimeEvent::orders);
        throttle.reset();
        clock.advance(std::chrono::seconds(2));
        // The one pass is the first event's, made before the reset. The second event was waiting
        // in the window and is gone, and the window itself is closed.
        QCOMPARE(passes, 1);
        QVERIFY(!throttle.isWindowOpen());
    }
};

QUOVEN_TEST(LiveRefreshThrottleTest)
#include "LiveRefreshThrottleTest.moc"
