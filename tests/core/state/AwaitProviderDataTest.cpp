/*
 * Checks that awaitProviderData() waits for a running load and then yields either the list or
 * nothing at all. The two providers wait on a virtual clock, so tests can look at the result
 * before and after a load ends. An empty list and a failed load must stay distinguishable to the
 * caller.
 */
#include "core/state/AwaitProviderData.h"
#include "core/time/Clock.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"

#include <QCoroTask>
#include <QTest>

using namespace quoven;
using namespace std::chrono_literals;

namespace {

bool g_fail = false;

const AsyncProvider<QList<int>> listProvider("awaitedList", [](Ref &) -> QCoro::Task<QList<int>> {
    // The flag is read before the wait, so changing it later affects the next load and not the one
    // under way.
    const bool fail = g_fail;
    co_await appClock().delay(50ms);
    if (fail)
        throw std::runtime_error("load failed");
    co_return QList<int>{1, 2};
});

const AsyncProvider<QList<int>> emptyProvider("awaitedEmpty", [](Ref &) -> QCoro::Task<QList<int>> {
    co_await appClock().delay(10ms);
    co_return QList<int>{};
});

// Starts the reader and reports its result into `out` when it ends.
QCoro::Task<> collect(ProviderContainer &c, const AsyncProvider<QList<int>> &p,
                      std::optional<std::optional<QList<int>>> &out)
{
    // Two levels of optional: the outer one stays empty while the reader waits, the inner one is
    // empty when the load gave no data.
    out = co_await awaitProviderData(c, p);
}

}  // namespace

class AwaitProviderDataTest : public QObject
{
    Q_OBJECT

private:
    test::VirtualClock *m_clock = nullptr;

private Q_SLOTS:
    void init()
    {
        g_fail = false;
        m_clock = new test::VirtualClock;
        m_clock->install();
    }
    void cleanup()
    {
        // Lets loads still waiting on the clock run out before it is deleted.
        m_clock->advance(1h);
        delete m_clock;
        m_clock = nullptr;
    }

    void waitsForTheFirstLoad()
    {
        ProviderContainer c;
        std::optional<std::optional<QList<int>>> out;
        auto t = collect(c, listProvider, out);
        QVERIFY(!out);
        m_clock->advance(50ms);
        QVERIFY(out && *out);
        QCOMPARE(**out, (QList<int>{1, 2}));
    }

    void failedLoadGivesNoneNotAnEmptyList()
    {
        ProviderContainer c;
        g_fail = true;
        std::optional<std::optional<QList<int>>> failed;
        auto t1 = collect(c, listProvider, failed);
        m_clock->advance(50ms);
        QVERIFY(failed);
        QVERIFY(!*failed);

        std::optional<std::optional<QList<int>>> empty;
        auto t2 = collect(c, emptyProvider, empty);
        m_clock->advance(10ms);
        QVERIFY(empty && *empty);
        QVERIFY((*empty)->isEmpty());
    }

    void failedReloadBesideAnOlderValueGivesNone()
    {
        ProviderContainer c;
        // The listener starts the first load and keeps the provider alive, so the later reload has
        // an older value beside it.
        auto sub = c.listen(listProvider, [](const AsyncValue<QList<int>> &) {});
        m_clock->advance(50ms);
        g_fail = true;
        c.invalidate(listProvider);
        std::optional<std::optional<QList<int>>> out;
        auto t = collect(c, listProvider, out);
        QVERIFY(!out);  // a reload without an error is waited for
        m_clock->advance(50ms);
        QVERIFY(out);
        // The reader gets nothing rather than the old {1, 2}, although the container still offers
        // that value.
        QVERIFY(!*out);
        QVERIFY(c.read(listProvider).value);  // the old value is still shown
    }
};

QUOVEN_TEST(AwaitProviderDataTest)
#include "AwaitProviderDataTest.moc"
