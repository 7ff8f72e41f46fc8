#include "auth/AuthController.h"
#include "core/session/AuthControllerHooks.h"
#include "auth/SignOutListeners.h"
#include "auth/SignOutReason.h"
#include "core/net/NetTestKit.h"
#include "core/refresh/CacheRegistry.h"
#include "support/TestRegistry.h"

#include <QJsonArray>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::Reply;

namespace {

// Points to the log of the running test, or is null. The provider below is a global and cannot
// capture a test's local list.
QStringList *g_log = nullptr;

// A store-scoped list stand-in: its disposal marks when the kept entries go.
const Provider<int> keptListProvider(
    "keptList",
    [](Ref &ref) {
        // The provider disposes itself once its last listener is gone. The cache registry holds
        // that listener, so this runs when the registry lets go.
        ref.onDispose([] {
            if (g_log)
                g_log->append(QStringLiteral("cache"));
        });
        return 1;
    },
    ProviderLifetime::autoDispose);

// Serves both as the "staff" part of a login reply and as the whole answer of "/auth/me". The
// store id matches the "/stores/s-1/orders" path used further down.
QJsonObject staffJson(const QString &role)
{
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("u-1")},
                       {QStringLiteral("store_id"), QStringLiteral("s-1")},
                       {QStringLiteral("email"), QStringLiteral("chu@quan.vn")},
                       {QStringLiteral("role"), role}};
}

QJsonObject loginReply(const QString &role)
{
    return QJsonObject{{QStringLiteral("access_token"), QStringLiteral("access-1")},
                       {QStringLiteral("refresh_token"), QStringLiteral("refresh-1")},
                       {QStringLiteral("staff"), staffJson(role)},
                       {QStringLiteral("permissions"), QJsonArray{QStringLiteral("menu")}}};
}

// Runs what is already queued on the event loop, without waiting for anything still to come.
void settleEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace

class AuthControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::shared_ptr<AuthController> controller() { return f->container->read(authControllerProvider); }
    AuthStatus status() { return f->container->read(authStatusProvider); }

private slots:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // Starting from unknown means that a test ending on unauthenticated, without having set
        // it, shows the code under test did so.
        f->container->notifier(authStatusProvider).set(AuthStatus::unknown);
    }
    void cleanup()
    {
        // Has to come before the container goes: a kept entry disposed with it would otherwise
        // write to the list of a test function that has already returned.
        g_log = nullptr;
        f.reset();
        // Work posted during the teardown runs now, not in the middle of the next test.
        settleEvents();
    }

    // Every step of the teardown, in its fixed order; the tokens are gone
    // before anything else runs.
    void clearLocalSessionRunsItsStepsInOrder()
    {
        QStringList log;
        g_log = &log;
        f->storeTokens(QStringLiteral("a"), QStringLiteral("r"));
        f->signIn();
        ProviderContainer &c = *f->container;
        // The three values are set to something other than what the teardown leaves, so each reset
        // is a real change and its listener fires.
        c.notifier(permissionSetProvider).set({QStringLiteral("menu")});
        c.notifier(termsRequiredProvider).set(true);
        c.notifier(mustChangePasswordProvider).set(true);

        auto hooks = c.read(sessionServiceHooksProvider);
        FakeSecureStore *secure = &f->secure();
        // Looks into the secure store at the moment the hook runs, so the entry itself tells the
        // order: plain "push" appears only if both tokens were already gone.
        hooks->resetPushService = [&log, secure](ProviderContainer &) {
            const bool tokensGone = !secure->stored(TokenStore::accessTokenKey) && !secure->stored(TokenStore::refreshTokenKey);
            log << (tokensGone ? QStringLiteral("push") : QStringLiteral("push-before-tokens-cleared"));
        };
        // Signing out passes an empty id, which is why the expected entry is "crash:" with nothing
        // after it.
        hooks->attachCrashReportUser = [&log](ProviderContainer &, const QString &id) { log << QStringLiteral("crash:") + id; };
        c.read(signOutListenersProvider)->listeners.push_back([&log](ProviderContainer &) { log << QStringLiteral("listener"); });
        // Subscribed after the set-up above, so that the log starts with the teardown. The
        // subscriptions are held in variables because they have to last until the log is compared.
        auto s1 = c.listen(signedInUserProvider, [&log](const SessionState &) { log << QStringLiteral("user"); });
        auto s2 = c.listen(permissionSetProvider, [&log](const QStringList &) { log << QStringLiteral("permissions"); });
        auto s3 = c.listen(termsRequiredProvider, [&log](bool) { log << QStringLiteral("terms"); });
        auto s4 = c.listen(mustChangePasswordProvider, [&log](bool) { log << QStringLiteral("password"); });
        // The subscription is handed to the registry and no other is held here, so emptying the
        // registry disposes the provider and logs "cache".
        cacheRegistryOf(c)->keep(keptListProvider.id(), c.listen(keptListProvider, [](int) {}));

        settle(controller()->clearLocalSession());
        // Gives posted work a chance to run first, so a late or repeated entry would show in the
        // comparison too.
        settleEvents();

        QCOMPARE(log, (QStringList{QStringLiteral("push"), QStringLiteral("user"), QStringLiteral("crash:"),
                                   QStringLiteral("permissions"), QStringLiteral("terms"), QStringLiteral("password"),
                                   QStringLiteral("listener"), QStringLiteral("cache")}));
        QCOMPARE(status(), AuthStatus::unauthenticated);
        QCOMPARE(cacheRegistryOf(c)->size(), std::size_t(0));
    }

    void passwordSignInStoresTheTokensAndSignsIn()
    {
        f->container->notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/login"), Reply::json(loginReply(QStringLiteral("OWNER"))));
        // Taken inside the status listener, at the very moment of the change. If the status were
        // published before the permissions, this list would not hold "menu", even though a look
        // after the sign-in would find it.
        QStringList permissionsWhenAuthenticated;
        auto sub = f->container->listen(authStatusProvider, [&](AuthStatus s) {
            if (s == AuthStatus::authenticated)
                permissionsWhenAuthenticated = f->container->read(permissionSetProvider);
        });

        const SignedInUser user = settle(controller()->signInWithPassword(QStringLiteral("chu@quan.vn"), QStringLiteral("pw")));

        QCOMPARE(user.role, QStringLiteral("OWNER"));
        QCOMPARE(status(), AuthStatus::authenticated);
        QCOMPARE(f->secure().stored(TokenStore::accessTokenKey), std::optional<QString>(QStringLiteral("access-1")));
        QCOMPARE(f->secure().stored(TokenStore::refreshTokenKey), std::optional<QString>(QStringLiteral("refresh-1")));
        QCOMPARE(permissionsWhenAuthenticated, QStringList{QStringLiteral("menu")});
        // value(0) gives a default request when none arrived, so the check below fails instead of
        // reading past the end.
        const auto sent = f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/login")).value(0);
        QCOMPARE(sent.jsonObject().value(QStringLiteral("email")).toString(), QStringLiteral("chu@quan.vn"));
    }

    // Another role gets nothing locally, and the session the server just
    // made for it is ended.
    void staffSignInKeepsNothingAndEndsTheServerSession()
    {
        f->container->notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/login"), Reply::json(loginReply(QStringLiteral("STAFF"))));
        // Ending the server session fails with 500, yet the sign-in still returns the user and
        // leaves the person signed out locally.
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/logout"), Reply::error(500, QStringLiteral("BOOM")));

        const SignedInUser user = settle(controller()->signInWithPassword(QStringLiteral("nv@quan.vn"), QStringLiteral("pw")));

        QCOMPARE(user.role, QStringLiteral("STAFF"));
        QCOMPARE(status(), AuthStatus::unauthenticated);
        QVERIFY(!f->secure().stored(TokenStore::accessTokenKey));
        QVERIFY(!f->secure().stored(TokenStore::refreshTokenKey));
        const auto logouts = f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/logout"));
        QVERIFY(!logouts.isEmpty());
        // The refresh token was not kept in the store, so the logout has to carry the one from the
        // login reply to name the session it ends.
        QCOMPARE(logouts.first().jsonObject().value(QStringLiteral("refresh_token")).toString(), QStringLiteral("refresh-1"));
    }

    // "/auth/me" answers after the watchdog: the sign-in page is already
    // shown, and the late owner changes nothing.
    void lateMeAnswerIsDropped()
    {
        f->storeTokens(QStringLiteral("a"), QStringLiteral("r"));
        f->server.on(QStringLiteral("GET"), QStringLiteral("/auth/me"), Reply::json(staffJson(QStringLiteral("OWNER"))));
        // The answer is held back until the watchdog has given up.
        f->server.holdAnswers(QStringLiteral("/auth/me"));
        Pending<bool> restore(controller()->restoreSession());
        QVERIFY(QTest::qWaitFor([&] { return !f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/auth/me")).isEmpty(); }));
        // Waits until the answer is really held before the clock moves, so the watchdog runs out
        // on a waiting answer and not on a request still under way. This wait is in real time.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, 20000);
        // The watchdog gives up at 8 s; the extra second further down puts the answer clearly
        // after it.
        f->clock.advance(8s);
        QCOMPARE(status(), AuthStatus::unauthenticated);
        f->clock.advance(1s);
        f->server.releaseHeldAnswers();

        // The restore ends only once the late owner is in.
        QVERIFY(restore.waitDone());
        QCOMPARE(restore.value(), false);
        QCOMPARE(status(), AuthStatus::unauthenticated);
        QVERIFY(!f->container->read(signedInUserProvider).user);
        // Giving up on a slow server is no sign-out: the tokens stay stored.
        QCOMPARE(f->secure().stored(TokenStore::accessTokenKey), std::optional<QString>(QStringLiteral("a")));
    }

    // A forced sign-out takes the server's reason only from the known codes,
    // and never hides a waiting deletion notice.
    void serverSignOutReason_data()
    {
        // An empty string stands for "no reason" in both columns. No server code is supplied in
        // this test, so a waiting "SESSION_REVOKED" is replaced by nothing, while the deletion
        // notice is left alone.
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing waiting") << QString() << QString();
        QTest::newRow("deletion notice stays") << QStringLiteral("CLIENT_ACCOUNT_DELETED") << QStringLiteral("CLIENT_ACCOUNT_DELETED");
        QTest::newRow("old reason dropped") << QStringLiteral("SESSION_REVOKED") << QString();
    }
    void serverSignOutReason()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, expected);
        f->storeTokens(QStringLiteral("a"), QStringLiteral("r"));
        f->signIn();
        if (!earlier.isEmpty())
            f->container->notifier(lastSignOutReasonProvider).set(earlier);
        controller();  // created at start-up, which plugs it into the hooks
        settle(signOutForServerReason(*f->container));
        const std::optional<QString> reason = f->container->read(lastSignOutReasonProvider);
        // value_or() makes an unset reason and an empty one compare equal, matching the table.
        QCOMPARE(reason.value_or(QString()), expected);
        QCOMPARE(status(), AuthStatus::unauthenticated);
        QVERIFY(!f->secure().stored(TokenStore::accessTokenKey));
    }

    // Only a forced sign-out of someone signed in shows the server's reason:
    // a restore the server refuses (it lost the session while restarting,
    // and first did not answer at all) ends on the sign-in page without the
    // "change your password" notice.
    void onlyASignedInSessionEndedByTheServerShowsItsReason_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("serverDownFirst");
        QTest::addColumn<QString>("expected");
        QTest::newRow("restore, session lost") << false << false << QString();
        QTest::newRow("restore, server restarting") << false << true << QString();
        QTest::newRow("signed in, session ended") << true << false << QStringLiteral("SESSION_REVOKED");
    }
    void onlyASignedInSessionEndedByTheServerShowsItsReason()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, serverDownFirst);
        QFETCH(QString, expected);
        f->storeTokens(QStringLiteral("a"), QStringLiteral("r"));
        // This 401 and the one for the orders send the client to "/auth/refresh", whose refusal
        // carries the code. The restore rows get there through "/auth/me", the signed-in row
        // through the orders.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/auth/me"), Reply::error(401, QStringLiteral("UNAUTHORIZED")));
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/s-1/orders"),
                     Reply::error(401, QStringLiteral("UNAUTHORIZED")));
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"),
                     Reply::error(401, QStringLiteral("SESSION_REVOKED"), QStringLiteral("This session has ended")));
        // Refuses just the next connection to "/auth/me"; after that the 401 above answers.
        if (serverDownFirst)
            f->server.failNext(1, Reply::failure(standin::Fault::refuse), QStringLiteral("/auth/me"));
        controller();  // created at start-up, which plugs it into the hooks
        if (signedIn) {
            f->signIn();
            Pending<ApiReply> get(f->client()->get(QStringLiteral("/stores/s-1/orders")));
            // The check moves the virtual clock by 1 s each time it is polled. Waits on that clock
            // pass this way, while the polling also gives the real loopback replies time to
            // arrive.
            QVERIFY(QTest::qWaitFor([&] {
                f->clock.advance(1s);
                return get.isDone();
            }));
        } else {
            Pending<bool> restore(controller()->restoreSession());
            QVERIFY(QTest::qWaitFor([&] {
                f->clock.advance(1s);
                return restore.isDone();
            }));
            QCOMPARE(restore.value(), false);
        }
        settleEvents();
        QCOMPARE(status(), AuthStatus::unauthenticated);
        QCOMPARE(f->container->read(lastSignOutReasonProvider).value_or(QString()), expected);
    }

    // "Use another account" is a sign-out the person asked for: a refused
    // token on the way out (the session had already ended on the server) is
    // no forced sign-out, so no "change your password" notice.
    void askedSignOutShowsNoServerReason()
    {
        f->storeTokens(QStringLiteral("a"), QStringLiteral("r"));
        f->signIn();
        // The logout, the device removal and the refresh are all refused, so the way out meets the
        // same "SESSION_REVOKED" that a forced sign-out would show.
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/logout"), Reply::error(401, QStringLiteral("UNAUTHORIZED")));
        f->server.on(QStringLiteral("DELETE"), QStringLiteral("/devices/register"),
                     Reply::error(401, QStringLiteral("UNAUTHORIZED")));
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/refresh"),
                     Reply::error(401, QStringLiteral("SESSION_REVOKED")));
        settle(controller()->useAnotherAccount({}));
        settleEvents();
        QCOMPARE(status(), AuthStatus::unauthenticated);
        // Compares the optional itself: even an empty reason would fail here.
        QCOMPARE(f->container->read(lastSignOutReasonProvider), std::optional<QString>());
    }
};

QUOVEN_TEST(AuthControllerTest)
#include "AuthControllerTest.moc"
