/*
 * Drives the virtual clock by hand and checks that waits, repeating timers and single shots fire
 * at their exact due times. Once installed, the clock also serves code that asks appClock(), as
 * the coroutine here does. Time moves only through advance, which runs what falls due on the way.
 */
#include "core/time/Clock.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"

#include <QCoroTask>
#include <QTest>

using namespace quoven;
using namespace std::chrono_literals;

class ClockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void delayCompletesExactlyWhenDue()
    {
        test::VirtualClock clock;
        clock.install();
        QList<qint64> wokeAt;
        const qint64 start = clock.nowMs();
        auto waiter = [](QList<qint64> &wokeAt, qint64 start) -> QCoro::Task<> {
            co_await appClock().delay(300ms);
            wokeAt << appClock().nowMs() - start;
            // This wait counts from the wake at 300, so it ends at 300 + 900 = 1200, although one
            // advance covers both.
            co_await appClock().delay(900ms);
            wokeAt << appClock().nowMs() - start;
        };
        waiter(wokeAt, start);
        clock.advance(299ms);
        QVERIFY(wokeAt.isEmpty());
        clock.advance(5000ms);  // both waits fall due on the way, each at its own time
        QCOMPARE(wokeAt, (QList<qint64>{300, 1200}));
        QCOMPARE(clock.nowMs() - start, 5299);
    }

    void repeatingTimerAndDestroyedContext()
    {
        test::VirtualClock clock;
        int ticks = 0;
        std::unique_ptr<ClockTimer> timer(clock.createTimer());
        QObject::connect(timer.get(), &ClockTimer::timeout, [&] { ++ticks; });
        timer->start(std::chrono::hours(1));
        clock.advance(std::chrono::hours(24 * 30));  // thirty days, instantly
        QCOMPARE(ticks, 30 * 24);
        timer->stop();

        int fired = 0;
        auto *context = new QObject;
        clock.singleShot(8000ms, context, [&] { ++fired; });
        clock.singleShot(8000ms, this, [&] { ++fired; });
        delete context;
        clock.advance(8000ms);
        // Deleting the context cancels its shot; only the one bound to the test object fires, and
        // neither stays pending.
        QCOMPARE(fired, 1);
        QCOMPARE(clock.pendingTimers(), 0);
    }
};

QUOVEN_TEST(ClockTest)
#include "ClockTest.moc"
