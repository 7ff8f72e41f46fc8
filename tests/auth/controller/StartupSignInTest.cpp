/*
 * Runs the startup sign-in, the sign-in page's biometric unlock, the Google sign-in and the switch
 * to another account against a scripted HTTP server, without a real prompt. Each test calls
 * startWith first: it puts a ScriptedLock in place of the app-lock service and builds the
 * NetFixture whose container, server and secure store the test then uses. The test stores tokens
 * and registers replies as its case needs, settles the action, and compares the auth status, the
 * requests sent and the tokens left over. The fixture and the lock are members, so cleanup drops
 * them before the next case.
 */
#include "auth/AppLockService.h"
#include "auth/AuthController.h"
#include "auth/SignInActions.h"
#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "support/TestRegistry.h"

#include <QJsonArray>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;

namespace {

// An unlock service that answers what the test asks.
class ScriptedLock final : public AppLockService
{
public:
    explicit ScriptedLock(MoKhoa answer)
        : m_answer(answer)
    {
    }
    // The prompt texts are ignored, so the result depends only on the answer passed to startWith.
    MoKhoa checkUnlock(const BiometricPromptTexts &) const override { return m_answer; }
    bool isBiometricAvailable() const override
    {
        // Counted so that a test can tell whether the availability was asked again. The method is
        // const, hence the mutable counter.
        ++availabilityAsks;
        return false;
    }
    mutable int availabilityAsks = 0;

private:
    MoKhoa m_answer;
};

// The user fields of both replies: meJson adds the permissions to this same object, while
// loginJson nests it under "staff".
QJsonObject userJson(const QString &role)
{
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("u-1")},
                       {QStringLiteral("store_id"), QStringLiteral("s-1")},
                       {QStringLiteral("email"), QStringLiteral("chu@quan.vn")},
                       {QStringLiteral("role"), role}};
}

QJsonObject meJson(const QString &role)
{
    QJsonObject me = userJson(role);
    me.insert(QStringLiteral("permissions"), QJsonArray{});
    return me;
}

// The permissions sit beside "staff", not inside it, and are the same for each role, so in
// googleSignInAction the successful logins differ by role alone.
QJsonObject loginJson(const QString &role)
{
    return QJsonObject{{QStringLiteral("access_token"), QStringLiteral("access-1")},
                       {QStringLiteral("refresh_token"), QStringLiteral("refresh-1")},
                       {QStringLiteral("staff"), userJson(role)},
                       {QStringLiteral("permissions"), QJsonArray{QStringLiteral("menu")}}};
}

}  // namespace

class StartupSignInTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::shared_ptr<ScriptedLock> lock;

    // Has to run before anything reads f, since it creates the fixture. The lock stays in the
    // member too, so that a test can read its counter while the container uses the same object.
    void startWith(MoKhoa answer)
    {
        lock = std::make_shared<ScriptedLock>(answer);
        QList<ProviderOverride> overrides;
        // Converted to the base type once and captured by value, so the override shares ownership
        // of the lock with the member.
        std::shared_ptr<AppLockService> service = lock;
        overrides << overrideProvider(appLockServiceProvider, [service](Ref &) { return service; });
        f = std::make_unique<NetFixture>(overrides);
        // Startup begins with the status undecided. The tests that begin on the sign-in page
        // overwrite this with unauthenticated.
        f->container->notifier(authStatusProvider).set(AuthStatus::unknown);
    }
    std::shared_ptr<AuthController> controller() { return f->container->read(authControllerProvider); }
    int meRequests() const { return int(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/auth/me")).size()); }

private slots:
    void cleanup()
    {
        // The container's override shares the lock, so the fixture goes first and the member lets
        // go of it afterwards.
        f.reset();
        lock.reset();
        // Objects released with deleteLater are destroyed now, not in the middle of the next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void startupSignInFollowsTheUnlockAnswer_data()
    {
        QTest::addColumn<MoKhoa>("answer");
        QTest::addColumn<bool>("tokenStored");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<AuthStatus>("status");
        QTest::addColumn<int>("meRequests");
        QTest::addColumn<bool>("tokensKept");
        QTest::newRow("no prompt, no token") << MoKhoa::khongCanHoi << false << false << AuthStatus::unauthenticated << 0 << false;
        QTest::newRow("no prompt, stored session") << MoKhoa::khongCanHoi << true << true << AuthStatus::authenticated << 1 << true;
        QTest::newRow("unlocked") << MoKhoa::daMo << true << true << AuthStatus::authenticated << 1 << true;
        // tuChoi and boPhien both end signed out without a request to /auth/me. They differ in the
        // tokens: a refusal leaves them for a later try, boPhien removes them.
        QTest::newRow("refused keeps the tokens") << MoKhoa::tuChoi << true << false << AuthStatus::unauthenticated << 0 << true;
        QTest::newRow("dropped clears them") << MoKhoa::boPhien << true << false << AuthStatus::unauthenticated << 0 << false;
    }
    void startupSignInFollowsTheUnlockAnswer()
    {
        QFETCH(MoKhoa, answer);
        QFETCH(bool, tokenStored);
        QFETCH(bool, restored);
        QFETCH(AuthStatus, status);
        QFETCH(int, meRequests);
        QFETCH(bool, tokensKept);
        startWith(answer);
        if (tokenStored)
            f->storeTokens(QStringLiteral("a"), QStringLiteral("r"));
        // Registered for every row, also where no request is expected, so that an unwanted call
        // would get a normal answer and show up in the count.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/auth/me"), Reply::json(meJson(QStringLiteral("OWNER"))));

        QCOMPARE(settle(controller()->runStartupSignIn()), restored);
        QCOMPARE(f->container->read(authStatusProvider), status);
        // QFETCH has declared a local named meRequests, so the member function needs this-> to be
        // found.
        QCOMPARE(this->meRequests(), meRequests);
        QCOMPARE(f->secure().stored(TokenStore::accessTokenKey).has_value(), tokensKept);
    }

    // The sign-in page's unlock restores only after an actual unlock.
    void unlockAppRestoresOnlyWhenUnlocked_data()
    {
        QTest::addColumn<MoKhoa>("answer");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<bool>("tokensKept");
        // This answer is where the action differs from startup: there it restores a stored
        // session, here it returns false and leaves the tokens alone.
        QTest::newRow("no prompt") << MoKhoa::khongCanHoi << false << true;
        QTest::newRow("unlocked") << MoKhoa::daMo << true << true;
        QTest::newRow("refused") << MoKhoa::tuChoi << false << true;
        QTest::newRow("dropped") << MoKhoa::boPhien << false << false;
    }
    void unlockAppRestoresOnlyWhenUnlocked()
    {
        QFETCH(MoKhoa, answer);
        QFETCH(bool, restored);
        QFETCH(bool, tokensKept);
        startWith(answer);
        f->container->notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        f->storeTokens(QStringLiteral("a"), QStringLiteral("r"));
        f->server.on(QStringLiteral("GET"), QStringLiteral("/auth/me"), Reply::json(meJson(QStringLiteral("OWNER"))));
        bool busyShown = false;
        bool busyNow = false;
        SignInScreenHooks hooks;
        // Any QObject will do as the screen. It has to outlive the settled action, because the
        // hooks are given only its address.
        QObject page;
        hooks.screen = &page;
        // busyNow keeps the last value and busyShown remembers whether busy was ever true. After
        // true and then false they read false and true, which the two checks below require.
        hooks.setBusy = [&](bool busy) {
            busyNow = busy;
            busyShown = busyShown || busy;
        };
        QCOMPARE(settle(biometricUnlockAction(*f->container, hooks)), restored);
        QVERIFY(busyShown);
        QVERIFY(!busyNow);
        // An unlock costs exactly one request; the other answers stop before the server is asked.
        QCOMPARE(meRequests(), restored ? 1 : 0);
        QCOMPARE(f->secure().stored(TokenStore::accessTokenKey).has_value(), tokensKept);
    }

    void googleSignInAction_data()
    {
        QTest::addColumn<QString>("idToken");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("wentTo");
        QTest::addColumn<bool>("noAccess");
        QTest::addColumn<bool>("errorShown");
        QTest::newRow("owner") << QStringLiteral("google-1") << 200 << QStringLiteral("OWNER") << QStringLiteral("/dashboard") << false << false;
        QTest::newRow("manager with the menu") << QStringLiteral("google-1") << 200 << QStringLiteral("MANAGER") << QStringLiteral("/menu") << false << false;
        // The server accepts this login with a 200, yet the app turns it down: a no-access
        // message, no route and no tokens kept.
        QTest::newRow("staff") << QStringLiteral("google-1") << 200 << QStringLiteral("STAFF") << QString() << true << false;
        QTest::newRow("refused identity") << QStringLiteral("google-1") << 401 << QString() << QString() << false << true;
        // The status 0 only fills a reply that is registered but must not be fetched, as the check
        // at the end of the test confirms.
        QTest::newRow("empty id token") << QString() << 0 << QString() << QString() << false << true;
    }
    void googleSignInAction()
    {
        QFETCH(QString, idToken);
        QFETCH(int, status);
        QFETCH(QString, role);
        QFETCH(QString, wentTo);
        QFETCH(bool, noAccess);
        QFETCH(bool, errorShown);
        startWith(MoKhoa::khongCanHoi);
        f->container->notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/google"),
                     status == 200 ? Reply::json(loginJson(role))
                                   : Reply::error(status, QStringLiteral("GOOGLE_TOKEN_INVALID")));
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/logout"), Reply::json(QJsonObject{}));

        QObject page;
        QString went;
        std::optional<QString> error;
        bool accessShown = false;
        QStringList remembered;
        bool busyNow = false;
        SignInScreenHooks hooks;
        hooks.screen = &page;
        hooks.setBusy = [&](bool busy) { busyNow = busy; };
        hooks.setErrorText = [&](const std::optional<QString> &text) { error = text; };
        // The flag comes from the text itself, so a message without these words would count as not
        // shown.
        hooks.showNoAccess = [&](const QString &message) { accessShown = message.contains(QStringLiteral("app Nhân viên")); };
        // The captures belong to the lambda object and not to the coroutine it starts, so the
        // hooks must stay alive until settle returns.
        hooks.rememberAccount = [&](const SignedInUser &user) -> QCoro::Task<> {
            remembered << user.email;
            co_return;
        };
        hooks.goTo = [&](const QString &route) { went = route; };
        // Qualified because the test slot has the same name and would hide the free function.
        settle(quoven::googleSignInAction(*f->container, hooks, idToken));

        QCOMPARE(went, wentTo);
        QCOMPARE(accessShown, noAccess);
        QCOMPARE(error.has_value(), errorShown);
        QVERIFY(!busyNow);
        // An account is remembered, and tokens are kept, exactly when the page went somewhere. The
        // staff row thus leaves no session behind although its login succeeded.
        QCOMPARE(remembered.size(), wentTo.isEmpty() ? 0 : 1);
        QCOMPARE(f->secure().stored(TokenStore::accessTokenKey).has_value(), !wentTo.isEmpty());
        if (idToken.isEmpty()) {
            // Nothing to sign in with: a failed sign-in, and no request.
            for (const standin::RecordedRequest &request : f->server.requests())
                QVERIFY(request.path != u"/auth/google");
        }
    }

    // A stored session is signed out on the server before the remembered
    // account is forgotten; the page is reset and asks for the biometric
    // answers again.
    void useAnotherAccountSignsOutThenForgets()
    {
        startWith(MoKhoa::khongCanHoi);
        f->storeTokens(QStringLiteral("a"), QStringLiteral("r"));
        f->signIn();
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/logout"), Reply::json(QJsonObject{}));
        // Once the listened provider has a value, its first availability question is over, so the
        // count taken next is a sound starting point for the last check.
        auto unlockWatch = f->container->listen(biometricUnlockAvailableProvider, [](const AsyncValue<bool> &) {});
        QTRY_VERIFY(f->container->read(biometricUnlockAvailableProvider).hasValue());
        const int asksBefore = lock->availabilityAsks;

        QObject page;
        QStringList steps;
        SignInScreenHooks hooks;
        hooks.screen = &page;
        // Notes how many logouts the server had received when forgetting began: "logout=1" means
        // that the sign-out came first, "logout=0" would mean that the account was forgotten too
        // early.
        hooks.forgetRememberedAccount = [&]() -> QCoro::Task<> {
            steps << QStringLiteral("forget logout=%1").arg(
                f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/logout")).size());
            co_return;
        };
        hooks.clearRememberedAccount = [&] { steps << QStringLiteral("clear"); };
        settle(useAnotherAccountAction(*f->container, hooks));

        // Comparing the whole list checks the order of the two hooks and also that each ran just
        // once.
        QCOMPARE(steps, (QStringList{QStringLiteral("forget logout=1"), QStringLiteral("clear")}));
        QCOMPARE(f->container->read(authStatusProvider), AuthStatus::unauthenticated);
        QVERIFY(!f->secure().stored(TokenStore::accessTokenKey));
        QTRY_VERIFY(lock->availabilityAsks > asksBefore);
    }
};

QUOVEN_TEST(StartupSignInTest)
#include "StartupSignInTest.moc"
