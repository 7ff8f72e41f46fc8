/*
 * Checks how signing in and out moves the session generation, the auth status, the current store
 * id and the permission set held in one provider container. The central rule is that a permission
 * answer counts just for the session generation it was requested under. To test it, fake fetches
 * wait on a virtual clock, and the tests change the session between the request and its answer.
 * The clock must be installed before a fetch starts, because the delays are taken from appClock().
 */
#include "core/session/SessionHolder.h"
#include "core/time/Clock.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"

#include <QTest>

using namespace quoven;
using namespace std::chrono_literals;

namespace {

// The id and store id are the parts tests compare; an empty store id is allowed and stands for an
// owner without a store.
SignedInUser ownerUser(const QString &id, const QString &storeId)
{
    SignedInUser user;
    user.id = id;
    user.storeId = storeId;
    user.fullName = QStringLiteral("Chủ quán ") + id;
    user.role = QStringLiteral("OWNER");
    return user;
}

// A permission fetch that answers after `after` of virtual time.
std::function<QCoro::Task<QStringList>()> slowFetch(QStringList answer, std::chrono::milliseconds after,
                                                    int *calls = nullptr)
{
    // The outer lambda is an ordinary function that starts an inner coroutine and hands it copies
    // as parameters. Parameters are kept in the coroutine frame, while captures live in the
    // closure, which may be destroyed before the delay ends.
    return [answer, after, calls]() -> QCoro::Task<QStringList> {
        // Counted when the fetch is called, before any waiting, so a test can tell "not asked"
        // from "not answered yet".
        if (calls)
            ++*calls;
        return [](QStringList keys, std::chrono::milliseconds wait) -> QCoro::Task<QStringList> {
            co_await appClock().delay(wait);
            co_return keys;
        }(answer, after);
    };
}

}  // namespace

class SessionHolderTest : public QObject
{
    Q_OBJECT

private:
    test::VirtualClock *m_clock = nullptr;

private slots:
    void init()
    {
        // Each test gets its own clock, so delays end just when the test advances it and no real
        // time passes.
        m_clock = new test::VirtualClock();
        m_clock->install();
    }
    void cleanup()
    {
        delete m_clock;
        m_clock = nullptr;
    }

    void generationAndStatusFollowEverySessionChange()
    {
        ProviderContainer container;
        SessionHolder &session = container.notifier(signedInUserProvider);
        // A new container is at generation 0 with an unknown status, which is distinct from being
        // signed out.
        QCOMPARE(session.generation(), 0u);
        QCOMPARE(container.read(authStatusProvider), AuthStatus::unknown);
        QCOMPARE(container.read(currentStoreIdProvider), QString());

        session.setSignedInUser(ownerUser(QStringLiteral("u1"), QStringLiteral("s1")));
        QCOMPARE(session.generation(), 1u);
        QCOMPARE(container.read(authStatusProvider), AuthStatus::authenticated);
        QCOMPARE(container.read(currentStoreIdProvider), QStringLiteral("s1"));

        session.setSignedInUser(std::nullopt);
        // Signing out counts as a session change too, so answers requested before it become
        // outdated.
        QCOMPARE(session.generation(), 2u);
        QCOMPARE(container.read(authStatusProvider), AuthStatus::unauthenticated);
        QCOMPARE(container.read(currentStoreIdProvider), QString());

        // The same user again is still a new session.
        session.setSignedInUser(ownerUser(QStringLiteral("u1"), QStringLiteral("s1")));
        session.setSignedInUser(ownerUser(QStringLiteral("u1"), QStringLiteral("s1")));
        // Two sign-ins on top of generation 2 give 4, although the second one brings an identical
        // user.
        QCOMPARE(session.generation(), 4u);
        // Replaces u1 directly, without a sign-out between; the store id must follow the new user
        // and become empty.
        session.setSignedInUser(ownerUser(QStringLiteral("u2"), QString()));
        QCOMPARE(container.read(currentStoreIdProvider), QString());
    }

    void listenersNeverSeeStatusAndUserApart()
    {
        ProviderContainer container;
        QList<bool> consistent;
        // While the status listener runs, it asks the holder for the user and records whether both
        // agree. A status announced before the user was stored would append false.
        const Subscription status = container.listen(authStatusProvider, [&](AuthStatus s) {
            const bool signedIn = container.notifier(signedInUserProvider).isSignedIn();
            consistent.append(signedIn == (s == AuthStatus::authenticated));
        });
        int storeIdChanges = 0;
        const Subscription store = container.listen(currentStoreIdProvider, [&](const QString &) { ++storeIdChanges; });
        container.notifier(signedInUserProvider).setSignedInUser(ownerUser(QStringLiteral("u1"), QStringLiteral("s1")));
        container.notifier(signedInUserProvider).setSignedInUser(std::nullopt);
        // Exactly two entries: unknown to authenticated, then authenticated to unauthenticated.
        QCOMPARE(consistent, QList<bool>({true, true}));
        // The id goes from empty to "s1" and back to empty, one notification for each step.
        QCOMPARE(storeIdChanges, 2);
    }

    void permissionSetIsReplacedWhole()
    {
        ProviderContainer container;
        auto &permissions = container.notifier(permissionSetProvider);
        // The repeated "orders" is dropped and the first occurrence keeps its place, giving
        // "orders", "hr.read".
        permissions.set({QStringLiteral("orders"), QStringLiteral("hr.read"), QStringLiteral("orders")});
        QCOMPARE(container.read(permissionSetProvider), QStringList({"orders", "hr.read"}));
        permissions.set({QStringLiteral("reports")});
        QCOMPARE(container.read(permissionSetProvider), QStringList({"reports"}));
        // Nothing is merged: after the second set() the earlier keys are gone from lookups as
        // well.
        QVERIFY(!permissions.has(QStringLiteral("orders")));
    }

    void permissionAnswerOfItsOwnSession_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing happens") << QString() << QStringList({"orders", "reports"});
        QTest::newRow("new sign-in") << QStringLiteral("sign-in") << QStringList({"hr.read"});
        QTest::newRow("sign-out") << QStringLiteral("sign-out") << QStringList();
    }

    // A reload started for one session must not overwrite the set of the
    // session that replaced it.
    void permissionAnswerOfItsOwnSession()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QStringList, expected);
        ProviderContainer container;
        SessionHolder &session = container.notifier(signedInUserProvider);
        session.setSignedInUser(ownerUser(QStringLiteral("u1"), QStringLiteral("s1")));
        container.notifier(permissionSetProvider).set({QStringLiteral("orders")});

        // The reload belongs to generation 1 and its answer is due at 500 ms. The session changes
        // at 200 ms, and the remaining 300 ms bring the late answer in.
        auto reload = reloadPermissions(container, slowFetch({"orders", "reports"}, 500ms));
        m_clock->advance(200ms);
        if (meanwhile == u"sign-in") {
            session.setSignedInUser(ownerUser(QStringLiteral("u2"), QStringLiteral("s2")));
            // An answer carrying the current generation is accepted and reported as true, so the
            // new session already has its own set when the old answer arrives.
            QVERIFY(applyPermissionAnswer(container, session.generation(), {QStringLiteral("hr.read")}));
        } else if (meanwhile == u"sign-out") {
            session.setSignedInUser(std::nullopt);
            // The set is emptied along with the sign-out; the late answer must not fill it again.
            container.notifier(permissionSetProvider).clear();
        }
        m_clock->advance(300ms);
        // A dropped answer still has to finish the reload task; it must not leave its caller
        // waiting.
        QVERIFY(reload.isReady());
        QCOMPARE(container.read(permissionSetProvider), expected);
    }

    void reloadNeedsASignedInUserAndSurvivesFailure()
    {
        ProviderContainer container;
        int calls = 0;
        auto signedOut = reloadPermissions(container, slowFetch({"orders"}, 10ms, &calls));
        // Without a signed-in user the reload ends at once, and the count below shows that the
        // fetch was not even called.
        QVERIFY(signedOut.isReady());
        QCOMPARE(calls, 0);

        container.notifier(signedInUserProvider).setSignedInUser(ownerUser(QStringLiteral("u1"), QStringLiteral("s1")));
        container.notifier(permissionSetProvider).set({QStringLiteral("orders")});
        // This fetch fails after its delay rather than on the call, so the exception arrives while
        // the reload is waiting for it.
        auto failing = reloadPermissions(container, []() -> QCoro::Task<QStringList> {
            return []() -> QCoro::Task<QStringList> {
                co_await appClock().delay(10ms);
                throw std::runtime_error("503");
            }();
        });
        m_clock->advance(10ms);
        QVERIFY(failing.isReady());
        // A failed reload ends but leaves the earlier permissions in place; clearing them would
        // lock the user out of pages over a server error.
        QCOMPARE(container.read(permissionSetProvider), QStringList({"orders"}));
    }
};

QUOVEN_TEST(SessionHolderTest)
#include "SessionHolderTest.moc"
