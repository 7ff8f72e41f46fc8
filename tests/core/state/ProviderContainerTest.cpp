/*
 * Checks the provider container: when providers build, rebuild, notify, load and are disposed.
 * File-level providers count their builds, loads and disposals in globals, while their values live
 * in the container that each test creates. Changes to the counter spread through derived
 * providers, asynchronous loads advance on a virtual clock, and disposal happens in microtasks
 * that runMicrotasks() delivers. Tests therefore step through time and the event queue explicitly,
 * and init() must reset the globals before each one.
 */
#include "core/state/Providers.h"
#include "core/state/Watch.h"
#include "core/time/Clock.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"

#include <QCoroTask>
#include <QTest>
#include <QWidget>

using namespace quoven;
using namespace std::chrono_literals;

namespace {

// Kept at file level because the provider definitions are constants shared by the tests and their
// builders capture nothing.
int g_counterBuilds = 0;
int g_doubledBuilds = 0;
int g_sumBuilds = 0;
int g_loadCalls = 0;
int g_disposed = 0;
bool g_failNext = false;

const StateProvider<int> counterProvider("counter", [](Ref &) {
    ++g_counterBuilds;
    return 1;
});

const Provider<int> doubledProvider("doubled", [](Ref &ref) {
    ++g_doubledBuilds;
    // watch() both reads the counter and records the dependency, so a counter change makes this
    // value out of date.
    return ref.watch(counterProvider) * 2;
});

const Provider<int> tripledProvider("tripled", [](Ref &ref) { return ref.watch(counterProvider) * 3; });

// Reaches the counter by two paths: must still build once per change.
const Provider<int> sumProvider("sum", [](Ref &ref) {
    ++g_sumBuilds;
    return ref.watch(doubledProvider) + ref.watch(tripledProvider) + ref.watch(counterProvider);
});

// Loads after 100 ms of (virtual) time; fails when asked to.
const AsyncProvider<int> slowProvider("slow", [](Ref &ref) -> QCoro::Task<int> {
    ++g_loadCalls;
    // Read before the wait, so a load works with the counter value it started from and the
    // dependency is recorded from the beginning.
    const int base = ref.watch(counterProvider);
    // exchange() takes the flag and clears it in one step: one load fails and the following one
    // succeeds unless the flag is set again.
    const bool fail = std::exchange(g_failNext, false);
    // Registered ahead of the wait, so a load that is abandoned halfway has its callback in place
    // as well.
    ref.onDispose([] { ++g_disposed; });
    co_await appClock().delay(100ms);
    if (fail)
        throw std::runtime_error("load failed");
    co_return base * 10;
});

const AsyncFamily<QString> echoFamily("echo", [](Ref &, const QString &key) -> QCoro::Task<QString> {
    ++g_loadCalls;
    co_await appClock().delay(10ms);
    co_return key.toUpper();
});

const Provider<QString> disposableProvider("disposable", [](Ref &ref) {
    ref.onDispose([] { ++g_disposed; });
    return QStringLiteral("here");
});

const StateProvider<QString> keptProvider("kept", [](Ref &) { return QStringLiteral("start"); });

void runMicrotasks()
{
    // Runs the container's queued microtasks.
    QCoreApplication::sendPostedEvents();
    // The second call also handles events posted while the first one was delivering.
    QCoreApplication::processEvents();
}

}  // namespace

class ProviderContainerTest : public QObject
{
    Q_OBJECT

private:
    test::VirtualClock *m_clock = nullptr;

private Q_SLOTS:
    void init()
    {
        g_counterBuilds = g_doubledBuilds = g_sumBuilds = g_loadCalls = g_disposed = 0;
        g_failNext = false;
        m_clock = new test::VirtualClock;
        m_clock->install();
    }
    void cleanup()
    {
        // Queued disposals are delivered first, while the virtual clock is still installed.
        runMicrotasks();
        // Loads still waiting on the clock when a test ends run out here:
        // their containers are gone, so their results are dropped.
        m_clock->advance(1h);
        delete m_clock;
        m_clock = nullptr;
    }

    void stateHolderNotifiesOnlyOnRealChange()
    {
        ProviderContainer c;
        QCOMPARE(c.read(counterProvider), 1);
        QList<int> seen;
        auto sub = c.listen(counterProvider, [&](int v) { seen << v; });
        c.notifier(counterProvider).set(5);
        c.notifier(counterProvider).set(5);
        c.notifier(counterProvider).update([](int &v) { ++v; });
        // The second set(5) equals the current value and is not announced; the update to 6 is. A
        // changed value does not rerun the builder, so the build count stays at 1.
        QCOMPARE(seen, (QList<int>{5, 6}));
        QCOMPARE(g_counterBuilds, 1);
    }

    void computedRebuildsOncePerChangeAcrossTwoPaths()
    {
        ProviderContainer c;
        QList<int> sums;
        // The final argument asks for an immediate call with the current value: 1 * 2 + 1 * 3 + 1
        // = 6 is recorded before any change.
        auto sub = c.listen(sumProvider, [&](int v) { sums << v; }, true);
        QCOMPARE(sums, QList<int>{6});
        QCOMPARE(g_sumBuilds, 1);
        QCOMPARE(g_doubledBuilds, 1);

        c.notifier(counterProvider).set(2);
        // With the counter at 2 the sum is 4 + 6 + 2 = 12. Rebuilding before the tripled value
        // caught up would have recorded 4 + 3 + 2 = 9 in between.
        QCOMPARE(sums, (QList<int>{6, 12}));
        QCOMPARE(g_sumBuilds, 2);
        QCOMPARE(g_doubledBuilds, 2);
    }

    void unwatchedComputedRebuildsLazilyOnRead()
    {
        ProviderContainer c;
        QCOMPARE(c.read(doubledProvider), 2);
        c.notifier(counterProvider).set(4);
        QCOMPARE(g_doubledBuilds, 1);  // nobody listens: nothing rebuilt yet
        // The change had just marked the value as out of date; this read does the rebuild and
        // returns 4 * 2.
        QCOMPARE(c.read(doubledProvider), 8);
        QCOMPARE(g_doubledBuilds, 2);
    }

    void asyncPhasesAndFailedReloadKeepsValue()
    {
        ProviderContainer c;
        QList<AsyncPhase> phases;
        auto sub = c.listen(slowProvider, [&](const AsyncValue<int> &v) { phases << v.phase(); }, true);
        QCOMPARE(c.read(slowProvider).phase(), AsyncPhase::loading);

        // One millisecond short of the 100 ms load, to pin down that the value appears at the end
        // of the wait and not before.
        m_clock->advance(99ms);
        QCOMPARE(c.read(slowProvider).phase(), AsyncPhase::loading);
        m_clock->advance(1ms);
        QCOMPARE(c.read(slowProvider).phase(), AsyncPhase::data);
        QCOMPARE(*c.read(slowProvider).value, 10);

        // Must be set before the reload starts, because the builder takes the flag at its
        // beginning.
        g_failNext = true;
        c.invalidate(slowProvider);
        auto reloading = c.read(slowProvider);
        QCOMPARE(reloading.phase(), AsyncPhase::data);  // old value shown while reloading
        QVERIFY(reloading.isLoading);
        m_clock->advance(100ms);
        auto failed = c.read(slowProvider);
        QCOMPARE(failed.phase(), AsyncPhase::data);
        QCOMPARE(*failed.value, 10);
        // A failed reload carries the old value and the error together. The phase stays data, so
        // code that needs to know about the failure has to ask hasError().
        QVERIFY(failed.hasError());
        QVERIFY(!failed.isLoading);
        QCOMPARE(g_loadCalls, 2);
    }

    void firstLoadFailureIsFailedThenRetrying()
    {
        ProviderContainer c;
        g_failNext = true;
        auto sub = c.listen(slowProvider, [](const AsyncValue<int> &) {});
        m_clock->advance(100ms);
        QCOMPARE(c.read(slowProvider).phase(), AsyncPhase::failed);
        c.invalidate(slowProvider);
        // With no earlier value to show, a failed load followed by a new attempt is reported as
        // retrying, not as a plain first loading.
        QCOMPARE(c.read(slowProvider).phase(), AsyncPhase::retrying);
        m_clock->advance(100ms);
        QCOMPARE(c.read(slowProvider).phase(), AsyncPhase::data);
    }

    void invalidatedLoadDropsStaleResult()
    {
        ProviderContainer c;
        auto sub = c.listen(slowProvider, [](const AsyncValue<int> &) {});
        m_clock->advance(50ms);
        // Timeline: the first load runs from 0 to 100 ms with counter 1, this change at 50 ms
        // starts a second one, which ends at 150 ms with 7 * 10 = 70. At 100 ms the result 10 must
        // not appear.
        c.notifier(counterProvider).set(7);  // the running load read the old counter
        m_clock->advance(50ms);              // the first load finishes: stale, dropped
        QCOMPARE(c.read(slowProvider).phase(), AsyncPhase::loading);
        m_clock->advance(50ms);
        QCOMPARE(*c.read(slowProvider).value, 70);
        QCOMPARE(g_loadCalls, 2);
    }

    void familyMembersAreSeparateAndInvalidatedTogether()
    {
        ProviderContainer c;
        // A key may contain a separator character; it stays one key, as the upper-cased "A|1"
        // shows.
        auto a = c.listen(echoFamily(QStringLiteral("a|1")), [](const AsyncValue<QString> &) {});
        auto b = c.listen(echoFamily(QStringLiteral("b")), [](const AsyncValue<QString> &) {});
        m_clock->advance(10ms);
        QCOMPARE(*c.read(echoFamily(QStringLiteral("a|1"))).value, QStringLiteral("A|1"));
        QCOMPARE(*c.read(echoFamily(QStringLiteral("b"))).value, QStringLiteral("B"));
        QCOMPARE(g_loadCalls, 2);

        // Passing the family itself reloads both existing members, taking the load count from 2 to
        // 4.
        c.invalidate(echoFamily);
        QVERIFY(c.read(echoFamily(QStringLiteral("a|1"))).isLoading);
        QVERIFY(c.read(echoFamily(QStringLiteral("b"))).isLoading);
        QCOMPARE(g_loadCalls, 4);
    }

    // The member keyed "" ("all" in many lists) is one member like any
    // other: dropping it leaves the rest alone.
    void theMemberKeyedEmptyIsInvalidatedAlone()
    {
        ProviderContainer c;
        auto all = c.listen(echoFamily(QString()), [](const AsyncValue<QString> &) {});
        auto b = c.listen(echoFamily(QStringLiteral("b")), [](const AsyncValue<QString> &) {});
        m_clock->advance(10ms);
        QCOMPARE(g_loadCalls, 2);

        // Naming a member, even one with an empty key, must not be taken for the whole family: one
        // extra load, from 2 to 3.
        c.invalidate(echoFamily(QString()));
        QVERIFY(c.read(echoFamily(QString())).isLoading);
        QVERIFY(!c.read(echoFamily(QStringLiteral("b"))).isLoading);
        QCOMPARE(g_loadCalls, 3);
        // Finishes the single reload first, so the family-wide invalidation starts two new loads
        // and the count becomes 5.
        m_clock->advance(10ms);
        c.invalidate(echoFamily);
        QCOMPARE(g_loadCalls, 5);
    }

    void autoDisposeWhenNothingListens()
    {
        ProviderContainer c;
        QCOMPARE(c.read(disposableProvider), QStringLiteral("here"));
        // A bare read creates the value without holding it. Disposal waits for the microtask, so
        // the value still exists right after the read.
        QVERIFY(c.exists(disposableProvider));
        runMicrotasks();
        QVERIFY(!c.exists(disposableProvider));
        QCOMPARE(g_disposed, 1);

        auto sub = c.listen(disposableProvider, [](const QString &) {});
        runMicrotasks();
        QVERIFY(c.exists(disposableProvider));
        sub.close();
        runMicrotasks();
        QVERIFY(!c.exists(disposableProvider));
        // The provider was built a second time by listen(), so closing that subscription disposes
        // a second instance.
        QCOMPARE(g_disposed, 2);
    }

    void keepAliveSubscriptionHoldsValue()
    {
        ProviderContainer c;
        c.read(slowProvider);
        auto *element = c.find(slowProvider.id());
        QVERIFY(element);
        // Has to happen before microtasks run; the read above does not hold the element, and it
        // would be disposed there.
        auto kept = c.keepSubscribed(element);
        runMicrotasks();
        m_clock->advance(100ms);
        QCOMPARE(*c.read(slowProvider).value, 10);
        // Closing the last hold lets the next microtask dispose the provider, which runs its
        // onDispose callback once.
        kept.close();
        runMicrotasks();
        QVERIFY(!c.exists(slowProvider));
        QCOMPARE(g_disposed, 1);
    }

    void overridesReplaceBuildsAndStartValues()
    {
        ProviderContainer c({
            overrideState(counterProvider, 21),
            overrideProvider(slowProvider, [](Ref &) -> QCoro::Task<int> { co_return -1; }),
        });
        // The overridden start value feeds derived providers as usual: 21 * 2 = 42. The counter's
        // own builder is skipped, hence zero builds below.
        QCOMPARE(c.read(doubledProvider), 42);
        QCOMPARE(*c.read(slowProvider).value, -1);  // settles at once: no wait inside
        QCOMPARE(g_counterBuilds, 0);
    }

    void keepAliveProviderSurvivesWithoutListeners()
    {
        ProviderContainer c;
        c.notifier(keptProvider).set(QStringLiteral("changed"));
        runMicrotasks();
        // Had the provider been disposed for lack of listeners, this read would have rebuilt it
        // and returned "start".
        QCOMPARE(c.read(keptProvider), QStringLiteral("changed"));
    }

    void microtaskRunsAfterCurrentEventAndNotAfterContainerDies()
    {
        int ran = 0;
        {
            ProviderContainer c;
            c.scheduleMicrotask([&] { ++ran; });
            QCOMPARE(ran, 0);
            runMicrotasks();
            QCOMPARE(ran, 1);
            // Still queued when the container is destroyed at the end of this block, so it must be
            // dropped and the count stays at 1.
            c.scheduleMicrotask([&] { ++ran; });
        }
        runMicrotasks();
        QCOMPARE(ran, 1);
    }

    void widgetSubscriptionEndsWithWidget()
    {
        ProviderContainer c;
        QList<int> seen;
        auto *widget = new QWidget;
        watch(widget, c, doubledProvider, [&](int v) { seen << v; });
        c.notifier(counterProvider).set(2);
        // Deleting the widget ends its subscription, so the change to 3 below is not delivered and
        // 6 does not appear among the seen values.
        delete widget;
        c.notifier(counterProvider).set(3);
        // The leading 2 shows that watch() reports the current value at once; 4 follows from the
        // counter change.
        QCOMPARE(seen, (QList<int>{2, 4}));
        runMicrotasks();
        // The widget held the last subscription, so the provider itself is disposed too.
        QVERIFY(!c.exists(doubledProvider));
    }

    void futureAwaitsDataAndRethrowsFailure()
    {
        ProviderContainer c;
        std::optional<int> got;
        QString error;
        // State is passed in as parameters instead of captured, so the coroutine does not depend
        // on the closure object after it suspends.
        auto run = [](ProviderContainer &c, std::optional<int> &got, QString &error) -> QCoro::Task<> {
            try {
                got = co_await futureOf(c, slowProvider);
            } catch (const std::exception &e) {
                error = QString::fromUtf8(e.what());
            }
        };
        // The coroutine runs up to its first wait during this call, so the load is already started
        // when the clock moves.
        run(c, got, error);
        QVERIFY(!got);
        m_clock->advance(100ms);
        QCOMPARE(got, std::optional<int>(10));

        got.reset();
        g_failNext = true;
        c.invalidate(slowProvider);
        run(c, got, error);
        m_clock->advance(100ms);
        // Awaiting during a reload waits for its outcome: the earlier 10 is not handed out, and
        // the failure arrives as the exception the loader threw.
        QVERIFY(!got);
        QCOMPARE(error, QStringLiteral("load failed"));
    }

    // The container goes while a read waits for a load: the read ends on a
    // later turn with ProviderDisposed instead of staying suspended (and its
    // frames lost) for ever.
    void aWaitingReadEndsWhenItsContainerGoes()
    {
        // These outlive the inner block because the coroutine writes to them after the container
        // is gone.
        std::optional<int> got;
        QString error;
        bool ended = false;
        auto run = [](ProviderContainer &c, std::optional<int> &got, QString &error, bool &ended) -> QCoro::Task<> {
            try {
                got = co_await futureOf(c, slowProvider);
            } catch (const ProviderDisposed &) {
                error = QStringLiteral("disposed");
            } catch (...) {
                error = QStringLiteral("other");
            }
            ended = true;
        };
        {
            ProviderContainer c;
            run(c, got, error, ended);
            m_clock->advance(50ms);
            QVERIFY(!ended);
        }
        // Spins the event loop without advancing the virtual clock, so the read is ended by the
        // container's death and not by the load finishing.
        QTRY_VERIFY(ended);
        QVERIFY(!got);
        QCOMPARE(error, QStringLiteral("disposed"));
    }

    void containerDeathDuringLoadIsHarmless()
    {
        {
            ProviderContainer c;
            auto sub = c.listen(slowProvider, [](const AsyncValue<int> &) {});
            // Half of the 100 ms wait: the load is suspended on the clock when its container is
            // destroyed.
            m_clock->advance(50ms);
        }
        m_clock->advance(100ms);  // the orphaned load finishes into nothing
        QCOMPARE(g_loadCalls, 1);
    }
};

QUOVEN_TEST(ProviderContainerTest)
#include "ProviderContainerTest.moc"
