/*
 * Follows a store's cached lists through sign-in, sharing, invalidation, resume and sign-out. Two
 * test providers stand in for real lists: they load through fetchList, which counts its requests
 * in g_requests and waits 10 ms on a virtual clock. A case therefore moves a load along with
 * m_clock->advance, and calls settle where queued container work has to run. The request number is
 * part of the loaded value, so a check can tell which load it came from.
 */
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/refresh/RefreshAndRead.h"
#include "core/refresh/RefreshHub.h"
#include "core/refresh/RefreshOnResume.h"
#include "core/session/SessionHolder.h"
#include "core/time/Clock.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"

#include <QTest>

using namespace quoven;
using namespace std::chrono_literals;

namespace {

// Shared by both test providers and set back to zero in init, so that request numbers start at 1
// in each case.
int g_requests = 0;

// The strings are taken by value because the coroutine suspends: references to the provider's
// locals would dangle by the time it resumes.
QCoro::Task<QStringList> fetchList(QString storeId, QString key)
{
    // Counted before the wait, so g_requests shows a load as soon as it starts. The first load of
    // the list for store s1 gives s1:list:1.
    const int request = ++g_requests;
    co_await appClock().delay(10ms);
    co_return QStringList{storeId + u':' + key + u':' + QString::number(request)};
}

// A store-scoped list as every subsystem writes one.
const AsyncProvider<QStringList> storeListProvider("testStoreList", [](Ref &ref) -> QCoro::Task<QStringList> {
    // The builder is a plain function that returns a task, so ref is used only during the call and
    // never after a suspension.
    storeScopedKeepAlive(ref);
    // Watching the store id makes the list rebuild when the user signs in or out or changes store.
    const QString storeId = ref.watch(currentStoreIdProvider);
    if (storeId.isEmpty())
        return []() -> QCoro::Task<QStringList> { co_return QStringList(); }();
    return fetchList(storeId, QStringLiteral("list"));
});

// The same list with a key: each key has an entry of its own, and the key shows up in the result.
const AsyncFamily<QStringList> storeFamilyProvider(
    "testStoreFamily", [](Ref &ref, const QString &key) -> QCoro::Task<QStringList> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            return []() -> QCoro::Task<QStringList> { co_return QStringList(); }();
        return fetchList(storeId, key);
    });

// Lets invalidateAllDataProviders reach the two test providers. It holds their addresses, so it is
// declared after them and is destroyed before them.
const AppResetListEntry testLists{&storeListProvider, &storeFamilyProvider};

SignedInUser ownerOfStore(const QString &storeId)
{
    SignedInUser user;
    user.id = QStringLiteral("u1");
    user.storeId = storeId;
    user.role = QStringLiteral("OWNER");
    return user;
}

// Runs the container's queued microtasks, and the ones they queue.
void settle()
{
    // One pass is not enough, since a microtask may queue another. The fixed number of rounds also
    // keeps work that requeues itself from hanging a test.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

}  // namespace

class DataListLifecycleTest : public QObject
{
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so each case starts on a fresh clock.
    test::VirtualClock *m_clock = nullptr;

    void signIn(ProviderContainer &container, const QString &storeId = QStringLiteral("s1"))
    {
        container.notifier(signedInUserProvider).setSignedInUser(ownerOfStore(storeId));
    }

private slots:
    void init()
    {
        g_requests = 0;
        m_clock = new test::VirtualClock();
        m_clock->install();
    }
    void cleanup()
    {
        // Loads still waiting on the clock when a test ends run out here:
        // their containers are gone, so their results are dropped.
        m_clock->advance(1h);
        delete m_clock;
        m_clock = nullptr;
    }

    void listIsCachedOnlyOnceSignedIn()
    {
        ProviderContainer container;
        const auto registry = cacheRegistryOf(container);

        // Signed out: the list answers empty at once, without a request, and
        // is dropped once nobody reads it.
        QCOMPARE(container.read(storeListProvider).value, QStringList());
        // Dropping an entry that nobody reads is queued work, so it shows only after this.
        settle();
        QCOMPARE(registry->size(), 0u);
        QVERIFY(!container.exists(storeListProvider));
        QCOMPARE(g_requests, 0);

        signIn(container);
        // Read without a subscription: the entry must survive because it is kept, not because
        // somebody is listening.
        container.read(storeListProvider);
        settle();
        QVERIFY(registry->contains(storeListProvider.id()));
        // Exactly the delay in fetchList, so the load finishes here.
        m_clock->advance(10ms);
        settle();
        QVERIFY(container.exists(storeListProvider));
        QCOMPARE(container.read(storeListProvider).value, QStringList({"s1:list:1"}));

        // Sign-out: the store id empties, the kept list answers empty without
        // a request; disposing the kept entries drops it.
        container.notifier(signedInUserProvider).setSignedInUser(std::nullopt);
        QCOMPARE(container.read(currentStoreIdProvider), QString());
        settle();
        QCOMPARE(container.read(storeListProvider).value, QStringList());
        // Still the one request from the signed-in load: the rebuild for an empty store id does
        // not reach fetchList.
        QCOMPARE(g_requests, 1);
        // The signed-out list no longer asks to be kept, but its registry entry from before is
        // still there; disposing the kept entries releases it.
        registry->disposeKeptEntries();
        settle();
        QCOMPARE(registry->size(), 0u);
        QVERIFY(!container.exists(storeListProvider));
    }

    void readersInOneFrameMakeOneEntry()
    {
        ProviderContainer container;
        signIn(container);
        // Taken after sign-in, because lists are entered in the registry only while there is a
        // store id.
        const auto registry = cacheRegistryOf(container);
        {
            const Subscription a = container.listen(storeListProvider, [](const auto &) {});
            const Subscription b = container.listen(storeListProvider, [](const auto &) {});
            container.read(storeFamilyProvider(QStringLiteral("PENDING")));
            container.read(storeFamilyProvider(QStringLiteral("PENDING")));
            // A rebuild in the same frame queues a second check for the list.
            container.invalidate(storeListProvider);
            container.read(storeListProvider);
        }
        settle();
        // One entry for the list and one for the PENDING key, although each was read several
        // times. The subscriptions have ended with the block above.
        QCOMPARE(registry->size(), 2u);
        QVERIFY(registry->contains(storeListProvider.id()));
        QVERIFY(registry->contains(storeFamilyProvider(QStringLiteral("PENDING")).id()));
        // Kept without readers.
        QVERIFY(container.exists(storeFamilyProvider(QStringLiteral("PENDING"))));
    }

    // A kept list that no page shows is only marked stale when invalidated
    // (its last value stays); it loads when a page shows it again, while a
    // shown one reloads at once.
    void aKeptListNoOneShowsLoadsWhenShown()
    {
        ProviderContainer container;
        signIn(container);
        {
            // The block ends this subscription, which leaves the list loaded and kept but with no
            // reader.
            const Subscription shown = container.listen(storeListProvider, [](const auto &) {});
            m_clock->advance(10ms);
            settle();
        }
        settle();
        QCOMPARE(g_requests, 1);
        container.invalidate(storeListProvider);
        settle();
        m_clock->advance(10ms);
        settle();
        // A load counts as soon as it starts, so an unchanged 1 shows that the invalidation has
        // started none, not that one is still waiting.
        QCOMPARE(g_requests, 1);
        const Subscription shownAgain = container.listen(storeListProvider, [](const auto &) {});
        // Listening again starts the postponed load within the call itself, before any queued work
        // runs.
        QCOMPARE(g_requests, 2);
        QCOMPARE(container.read(storeListProvider).value, QStringList({"s1:list:1"}));  // kept while it reloads
        m_clock->advance(10ms);
        settle();
        QCOMPARE(container.read(storeListProvider).value, QStringList({"s1:list:2"}));
        container.invalidate(storeListProvider);
        // The list now has a listener, so the invalidation starts request 3 at once, without
        // settle or the clock.
        QCOMPARE(g_requests, 3);
    }

    void resumeReloadsWhenDue_data()
    {
        QTest::addColumn<int>("secondsSinceReload");  // -1: never reloaded
        QTest::addColumn<bool>("listsReload");
        QTest::newRow("29 s") << 29 << false;
        // The limit itself counts as due: 29 s is too soon, 30 s reloads.
        QTest::newRow("30 s") << 30 << true;
        QTest::newRow("never") << -1 << true;
    }

    void resumeReloadsWhenDue()
    {
        QFETCH(int, secondsSinceReload);
        QFETCH(bool, listsReload);
        ProviderContainer container;
        signIn(container);
        // A shown list reloads at once when invalidated, which lets the request count be checked
        // right after the resume.
        const Subscription screen = container.listen(storeListProvider, [](const auto &) {});
        m_clock->advance(10ms);
        // Invalidating everything records the time of the reload, and the clock then moves on from
        // there. A negative value skips this, so the container has no reload on record.
        if (secondsSinceReload >= 0) {
            invalidateAllDataProviders(container);
            m_clock->advance(std::chrono::seconds(secondsSinceReload));
        }
        int refresherRuns = 0;
        int reconnects = 0;
        int permissionReloads = 0;
        const auto hub = refreshHubOf(container);
        hub->addRefresher(this, [&refresherRuns]() -> QCoro::Task<> {
            ++refresherRuns;
            return []() -> QCoro::Task<> { co_return; }();
        });
        const ResumeActions actions{[&reconnects] { ++reconnects; },
                                    [&permissionReloads]() -> QCoro::Task<> {
                                        ++permissionReloads;
                                        return []() -> QCoro::Task<> { co_return; }();
                                    }};
        // The set-up has already loaded the list, so the check below compares the difference and
        // not the total.
        const int requestsBefore = g_requests;

        // Neither state is a return to the foreground, so they must not reconnect and must not use
        // up the due reload either.
        refreshOnResume(container, Qt::ApplicationInactive, actions);
        refreshOnResume(container, Qt::ApplicationHidden, actions);
        QCOMPARE(reconnects, 0);

        refreshOnResume(container, Qt::ApplicationActive, actions);
        // The reconnect and the permission reload happen at each return, even at 29 s; the lists
        // and the refreshers wait for the time limit.
        QCOMPARE(reconnects, 1);
        QCOMPARE(permissionReloads, 1);
        QCOMPARE(refresherRuns, listsReload ? 1 : 0);
        QCOMPARE(g_requests - requestsBefore, listsReload ? 1 : 0);
        // Holds for all three rows: at 29 s the reload was not yet due, and in the other two the
        // resume has just done it.
        QCOMPARE(isRefreshDue(container), false);
    }

    void refreshAndReadByLoadState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("refreshes");
        QTest::addColumn<std::optional<QStringList>>("result");
        QTest::newRow("loading") << QStringLiteral("loading") << false << std::optional<QStringList>();
        // A state that carries an error is not refreshed; the old data is handed back as it is.
        QTest::newRow("error with data") << QStringLiteral("error-with-data") << false
                                         << std::optional(QStringList({"old"}));
        QTest::newRow("error without data") << QStringLiteral("failed") << false << std::optional<QStringList>();
        QTest::newRow("data") << QStringLiteral("data") << true << std::optional(QStringList({"new"}));
        // The refresh stores the new data and then throws, and the answer is still the new data:
        // the value is read again after the failure.
        QTest::newRow("data, refresh fails") << QStringLiteral("data-refresh-fails") << true
                                             << std::optional(QStringList({"new"}));
    }

    void refreshAndReadByLoadState()
    {
        QFETCH(QString, state);
        QFETCH(bool, refreshes);
        QFETCH(std::optional<QStringList>, result);
        const auto failure = std::make_exception_ptr(std::runtime_error("503"));
        AsyncValue<QStringList> current;
        // The loading row matches no branch and keeps the default value, which has neither data
        // nor an error.
        if (state == u"error-with-data")
            current = {QStringList({"old"}), failure, false};
        else if (state == u"failed")
            current = {std::nullopt, failure, false};
        else if (state.startsWith(u"data"))
            current = {QStringList({"old"}), nullptr, false};
        const bool refreshFails = state == u"data-refresh-fails";
        int refreshCalls = 0;

        auto task = refreshAndRead<QStringList>(
            [&]() -> QCoro::Task<> {
                ++refreshCalls;
                current = {QStringList({"new"}), nullptr, false};
                // Thrown from a plain lambda, so the exception leaves the call itself and never
                // travels inside a task. The new data is set before it, which is what the last row
                // relies on.
                if (refreshFails)
                    throw std::runtime_error("refresh failed at once");
                return []() -> QCoro::Task<> { co_return; }();
            },
            [&] { return current; });
        // Nothing here waits on the clock or the event loop, so the task must already be finished
        // when the call returns.
        QVERIFY(task.isReady());
        QCOMPARE(refreshCalls, refreshes ? 1 : 0);
        // The outer optional tells whether the task has answered, the inner one is the answer,
        // which may itself be no data.
        std::optional<std::optional<QStringList>> answer;
        // The lambda has no captures and takes the task by value, so nothing in it depends on the
        // closure, which is destroyed at the end of this statement.
        [](auto t, auto &out) -> QCoro::Task<> { out = co_await std::move(t); }(std::move(task), answer);
        QVERIFY(answer);
        QCOMPARE(*answer, result);
    }

    void refreshAndReadReloadsAProvider()
    {
        ProviderContainer container;
        signIn(container);
        const Subscription screen = container.listen(storeListProvider, [](const auto &) {});
        m_clock->advance(10ms);
        std::optional<std::optional<QStringList>> answer;
        [](auto t, auto &out) -> QCoro::Task<> {
            out = co_await std::move(t);
        }(refreshAndRead(container, storeListProvider), answer);
        // The reload is still waiting its 10 ms, so an answer now would mean the old value
        // s1:list:1 was returned.
        QVERIFY(!answer);
        m_clock->advance(10ms);
        QVERIFY(answer);
        QCOMPARE(*answer, std::optional(QStringList({"s1:list:2"})));
    }

    void refreshAllWaitsForEveryRefresherAndReportsAFailure()
    {
        ProviderContainer container;
        signIn(container);
        const Subscription screen = container.listen(storeListProvider, [](const auto &) {});
        m_clock->advance(10ms);
        const auto hub = refreshHubOf(container);
        bool slowDone = false;
        int a = 0;
        int b = 0;
        // Refreshers are registered under an owner's address; the two integers serve only as
        // distinct owners.
        hub->addRefresher(&a, []() -> QCoro::Task<> {
            return []() -> QCoro::Task<> {
                co_await appClock().delay(5ms);
                throw std::runtime_error("first refresher failed");
            }();
        });
        // A second refresher for the same owner adds no third entry and does not displace the
        // first, whose failure is still reported at the end.
        hub->addRefresher(&a, []() -> QCoro::Task<> { return []() -> QCoro::Task<> { co_return; }(); });
        hub->addRefresher(&b, [&slowDone]() -> QCoro::Task<> {
            return [](bool &done) -> QCoro::Task<> {
                co_await appClock().delay(50ms);
                done = true;
            }(slowDone);
        });
        QCOMPARE(hub->refreshers().size(), 2u);

        bool failed = false;
        bool finished = false;
        // Records the end and the failure separately, so the case can tell a task that still runs
        // from one that ended with an exception.
        [](QCoro::Task<> t, bool &failedOut, bool &finishedOut) -> QCoro::Task<> {
            try {
                co_await std::move(t);
            } catch (const std::runtime_error &) {
                failedOut = true;
            }
            finishedOut = true;
        }(refreshAllProviders(container), failed, finished);
        // The reload counts as made when it starts, so a resume in the meantime would not start
        // another.
        QVERIFY(!isRefreshDue(container));
        // At 10 ms the list has loaded and the first refresher has failed at 5 ms, yet the whole
        // must not finish, because the slow one needs 50 ms.
        m_clock->advance(10ms);
        QCOMPARE(container.read(storeListProvider).value, QStringList({"s1:list:2"}));
        QVERIFY(!finished);
        // 10 + 40 = 50 ms, where the slow refresher ends. The early failure is passed on only now,
        // after the others had their time.
        m_clock->advance(40ms);
        QVERIFY(slowDone);
        QVERIFY(finished);
        QVERIFY(failed);

        // Removes what the owner &a registered and leaves the other owner's refresher in place.
        hub->removeRefresher(&a);
        QVERIFY(!hub->hasRefresher(&a));
        QVERIFY(hub->hasRefresher(&b));
    }
};

QUOVEN_TEST(DataListLifecycleTest)
#include "DataListLifecycleTest.moc"
