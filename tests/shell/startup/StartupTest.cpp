#include "core/session/TokenStore.h"
#include "core/net/ApiBaseUrl.h"
#include "core/net/NetTestKit.h"
#include "shell/root/AppRoot.h"
#include "ui/router/AppRouter.h"
#include "shell/startup/AppStartup.h"
#include "auth/AuthController.h"
#include "core/state/AwaitProviderData.h"
#include "orders/OrdersProviders.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Motion.h"
#include "ui/theme/TypeRamp.h"
#include "support/TestRegistry.h"
#include "support/RunTask.h"

#include <QCoroSignal>
#include <QApplication>
#include <QHash>
#include <QMainWindow>
#include <QTest>
#include "support/fakes/RecordingWindowManager.h"

#include <QJsonArray>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::Reply;

namespace {

// Role and permissions vary because they decide where a restored session lands. The user and store
// ids are the same throughout.
QJsonObject meReply(const QString &role, const QJsonArray &permissions)
{
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("u-1")},
                       {QStringLiteral("store_id"), QStringLiteral("s-1")},
                       {QStringLiteral("role"), role},
                       {QStringLiteral("permissions"), permissions}};
}

// A store behind a locked system keyring: nothing answers until unlocked.
class LockedSecureStore final : public QObject, public SecureStore
{
    Q_OBJECT
public:
    // Tests put entries in here directly, since write() would wait for as long as the store is
    // locked.
    QHash<QString, QString> values;
    bool locked = true;

    // Looks the key up after the wait and not before it. A read that began while the store was
    // locked therefore finds values added in the meantime, which the test with a session stored
    // late depends on.
    QCoro::Task<std::optional<QString>> read(const QString &key) override
    {
        // The flag is tested again after each wake-up, so a caller goes on when the store is
        // really unlocked and not merely because a signal came.
        while (locked)
            co_await qCoro(this, &LockedSecureStore::unlocked);
        // A missing key gives no value at all, which callers can tell from an empty text that was
        // stored.
        if (!values.contains(key))
            co_return std::nullopt;
        co_return values.value(key);
    }
    QCoro::Task<> write(const QString &key, const QString &value) override
    {
        while (locked)
            co_await qCoro(this, &LockedSecureStore::unlocked);
        values.insert(key, value);
    }
    // Removing waits like reading, so the wipe made by a new installation takes no effect before
    // the unlock.
    QCoro::Task<> remove(const QString &key) override
    {
        while (locked)
            co_await qCoro(this, &LockedSecureStore::unlocked);
        values.remove(key);
    }
    void unlock()
    {
        // The flag must fall before the signal goes out. A waiting call resumed by the signal
        // tests the flag again, and if it were still set the call would wait for a second signal
        // that does not come.
        locked = false;
        Q_EMIT unlocked();
    }

Q_SIGNALS:
    void unlocked();
};

}  // namespace

class StartupTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VirtualClock> clock;
    std::unique_ptr<standin::StandInServer> server;
    std::unique_ptr<FakePlatform> platform;
    // Declared last and so destroyed first, before the platform, the server and the clock that it
    // works with. cleanup() keeps the same order.
    std::unique_ptr<StartedApp> app;

    // Call this after the stored values are in place. It returns with the app running, so a
    // startup that waited for a locked keyring would not get past it.
    void start()
    {
        // Set before prepareStartup(), which takes the base URL from this variable.
        qputenv("QUOVEN_API_BASE_URL", server->baseUrl().toUtf8());
        prepareStartup();
        app = runTask(startApp({}, platform->services));
        QVERIFY(app && app->root);
    }
    // Tokens of an earlier run of this installation.
    void storeSession(bool withRefresh = true)
    {
        // The marker says that this installation has run before. Without it the start would count
        // as a new installation, whose wipe would take the tokens seeded below.
        platform->preferences->setValue(TokenStore::installMarkerKey, QStringLiteral("1"));
        platform->secureStore->seed(TokenStore::accessTokenKey, QStringLiteral("a"));
        if (withRefresh)
            platform->secureStore->seed(TokenStore::refreshTokenKey, QStringLiteral("r"));
    }
    QString location() const { return app->root->router().location(); }
    QList<standin::RecordedRequest> meRequests() const { return server->requestsTo(QStringLiteral("GET"), QStringLiteral("/auth/me")); }

private slots:
    void init()
    {
        // With animations off, no check has to allow for the time of a page transition.
        overrideAnimationsDisabled(true);
        clock = std::make_unique<VirtualClock>();
        // The clock is installed before the app is made, so the time limit of the splash is
        // counted on it from the beginning.
        clock->install();
        server = std::make_unique<standin::StandInServer>();
        server->listen();
        platform = std::make_unique<FakePlatform>(makeFakePlatformServices());
        // The offset is static and outlives a test, so one left by an earlier test is set back to
        // zero here.
        TokenStore::setClockOffsetMs(0);
    }
    void cleanup()
    {
        // The app goes first, while the services, the server and the clock it uses still exist.
        app.reset();
        platform.reset();
        server.reset();
        clock.reset();
        setApiBaseUrl(QString());
        qunsetenv("QUOVEN_API_BASE_URL");
        // An empty optional lifts the override altogether, which is not the same as setting it to
        // false.
        overrideAnimationsDisabled(std::nullopt);
        // Objects released with deleteLater() would otherwise wait for a later event loop and be
        // destroyed in the middle of another test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void noTokenGoesToSignInAtOnce()
    {
        start();
        // Settled before the first page was picked: the splash never came.
        QVERIFY(!app->root->findChild<QWidget *>(QStringLiteral("page:/splash")));
        QVERIFY(QTest::qWaitFor([&] { return location() == QStringLiteral("/login"); }));
        // Without a token there is nothing to restore, so the server is not asked who the user is.
        QVERIFY(meRequests().isEmpty());
        QVERIFY(platform->windowManager->visible);
    }

    // A restored session lands on the role's first page, chosen from the
    // permission set that is already in place.
    void restoredSessionLandsOnItsHome_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("home");
        // The owner reaches the dashboard with an empty permission list, while the manager's first
        // page follows from what is permitted.
        QTest::newRow("owner") << QStringLiteral("OWNER") << QStringList{} << QStringLiteral("/dashboard");
        QTest::newRow("manager with the menu") << QStringLiteral("MANAGER") << QStringList{QStringLiteral("menu")}
                                               << QStringLiteral("/menu");
    }
    void restoredSessionLandsOnItsHome()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QString, home);
        storeSession();
        server->on(QStringLiteral("GET"), QStringLiteral("/auth/me"), Reply::json(meReply(role, QJsonArray::fromStringList(permissions))));
        QStringList visited;
        start();
        // Records the moves made after start() has returned. A list holding just the home page
        // shows that the session did not pass through the sign-in page on its way.
        QObject::connect(&app->root->router(), &AppRouter::locationChanged, [&](const QString &l) { visited << l; });
        QVERIFY(QTest::qWaitFor([&] { return location() == home; }));
        QCOMPARE(visited, QStringList{home});
    }

    void refusedRoleClearsTheSessionAndEndsItOnTheServer()
    {
        storeSession();
        // The server accepts the token here, and it is the role in its answer that this app turns
        // away.
        server->on(QStringLiteral("GET"), QStringLiteral("/auth/me"), Reply::json(meReply(QStringLiteral("STAFF"), {})));
        server->on(QStringLiteral("POST"), QStringLiteral("/auth/logout"), Reply::json(QJsonObject{}));
        start();
        // The two conditions are awaited together, because the sign-in page may show before the
        // token has been removed from the store.
        QVERIFY(QTest::qWaitFor([&] { return location() == QStringLiteral("/login") && !platform->secureStore->stored(TokenStore::accessTokenKey); }));
        QVERIFY(!platform->secureStore->stored(TokenStore::refreshTokenKey));
        const auto logouts = server->requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/logout"));
        QCOMPARE(logouts.size(), 1);
        // The logout names the stored refresh token "r", so the token has to be read before the
        // store is cleared.
        QCOMPARE(logouts.first().jsonObject().value(QStringLiteral("refresh_token")).toString(), QStringLiteral("r"));
    }

    // An order's detail belongs to the session that fetched it: the next
    // account to sign in on this PC fetches the same order again.
    void orderDetailsAreFetchedAgainAfterSignOut()
    {
        storeSession();
        server->on(QStringLiteral("GET"), QStringLiteral("/auth/me"), Reply::json(meReply(QStringLiteral("OWNER"), {})));
        server->on(QStringLiteral("POST"), QStringLiteral("/auth/logout"), Reply::json(QJsonObject{}));
        // The second account belongs to the same store and asks for the same order, so neither a
        // different store nor a different id can explain the second request.
        const QJsonObject otherStaff{{QStringLiteral("id"), QStringLiteral("u-2")},
                                     {QStringLiteral("store_id"), QStringLiteral("s-1")},
                                     {QStringLiteral("email"), QStringLiteral("ql@quan.vn")},
                                     {QStringLiteral("role"), QStringLiteral("MANAGER")}};
        server->on(QStringLiteral("POST"), QStringLiteral("/auth/login"),
                   Reply::json(QJsonObject{{QStringLiteral("access_token"), QStringLiteral("access-2")},
                                           {QStringLiteral("refresh_token"), QStringLiteral("refresh-2")},
                                           {QStringLiteral("staff"), otherStaff},
                                           {QStringLiteral("permissions"), QJsonArray{QStringLiteral("orders")}}}));
        server->on(QStringLiteral("GET"), QStringLiteral("/orders/o-1"),
                   Reply::json(QJsonObject{{QStringLiteral("id"), QStringLiteral("o-1")}, {QStringLiteral("order_number"), 12}}));
        start();
        QVERIFY(QTest::qWaitFor([&] { return location() == QStringLiteral("/dashboard"); }, 20000));
        ProviderContainer &container = *app->container;
        const auto detailRequests = [&] { return server->requestsTo(QStringLiteral("GET"), QStringLiteral("/orders/o-1")).size(); };

        QVERIFY(runTask(awaitProviderData(container, orderDetailProvider(QStringLiteral("o-1")))));
        QVERIFY(runTask(awaitProviderData(container, orderDetailProvider(QStringLiteral("o-1")))));
        // Two awaited reads made one request: the second was served from the detail already held
        // for this session.
        QCOMPARE(detailRequests(), 1);

        runTask(container.read(authControllerProvider)->signOut());
        // The sign-in page is waited for before the next account signs in, so the two sessions do
        // not overlap.
        QVERIFY(QTest::qWaitFor([&] { return location() == QStringLiteral("/login"); }, 20000));
        runTask(container.read(authControllerProvider)->signInWithPassword(QStringLiteral("ql@quan.vn"), QStringLiteral("pw")));
        QVERIFY(runTask(awaitProviderData(container, orderDetailProvider(QStringLiteral("o-1")))));
        // The count goes from 1 to 2, which shows that the detail held for the first account was
        // dropped and not handed to the second.
        QCOMPARE(detailRequests(), 2);
    }

    void slowServerGivesWayToSignInAfterEightSeconds()
    {
        // Made before the start, so that the request for /auth/me falls within the capture.
        TrafficCapture traffic;
        storeSession(false);
        server->on(QStringLiteral("GET"), QStringLiteral("/auth/me"), Reply::json(meReply(QStringLiteral("OWNER"), {})));
        // The answer is held back for as long as the splash is looked at.
        server->holdAnswers(QStringLiteral("/auth/me"));
        start();
        QVERIFY(QTest::qWaitFor([&] { return !meRequests().isEmpty(); }));
        // The clock is not moved until the server holds the answer, so it is certain that the app
        // is waiting for a reply and not still on its way to asking.
        QTRY_COMPARE_WITH_TIMEOUT(server->answersHeld(), 1, 20000);
        QCOMPARE(location(), QStringLiteral("/splash"));
        // 7999 ms leave the splash up and 1 ms more makes 8000, so the two steps pin the limit to
        // the millisecond. The checks follow without a wait, because the move happens while the
        // clock advances.
        clock->advance(7999ms);
        QCOMPARE(location(), QStringLiteral("/splash"));
        clock->advance(1ms);
        QCOMPARE(location(), QStringLiteral("/login"));
        // The late owner reaches the app and leaves the sign-in page up.
        server->releaseHeldAnswers();
        // The late answer must have reached the client, and the work it posted must have run,
        // before the location is checked. Otherwise the check would pass simply because nothing
        // had arrived yet.
        QTRY_VERIFY_WITH_TIMEOUT(endsSeenByClient(QStringLiteral("/auth/me")) >= 1, 20000);
        runPostedWork();
        QCOMPARE(location(), QStringLiteral("/login"));
    }

    void storedLanguagePicksTrayLabelsAndTitle_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("quit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("initialLocaleSet");
        QTest::newRow("english") << QStringLiteral("en") << QStringLiteral("Open") << QStringLiteral("Quit")
                                 << QStringLiteral("Quoven Owner") << true;
        QTest::newRow("nothing stored") << QString() << QStringLiteral("Mở") << QStringLiteral("Thoát hẳn")
                                        << QStringLiteral("Quoven Chủ quán") << false;
        // A language the app does not have is treated as if none were stored: the default texts
        // are used, and no initial locale is set.
        QTest::newRow("unknown language") << QStringLiteral("fr") << QStringLiteral("Mở") << QStringLiteral("Thoát hẳn")
                                          << QStringLiteral("Quoven Chủ quán") << false;
    }
    void storedLanguagePicksTrayLabelsAndTitle()
    {
        QFETCH(QString, stored);
        QFETCH(QString, open);
        QFETCH(QString, quit);
        QFETCH(QString, title);
        QFETCH(bool, initialLocaleSet);
        // An empty column stands for a missing entry, so the key is left out of the store instead
        // of being given an empty text.
        if (!stored.isEmpty())
            platform->secureStore->seed(appLocaleKey, stored);
        start();
        QCOMPARE(app->trayLabels.open, open);
        QCOMPARE(app->trayLabels.quit, quit);
        QCOMPARE(app->root->title(), title);
        // The title has to reach the window manager as well as the root, since the window itself
        // shows it.
        QVERIFY(platform->windowManager->calls.contains(QStringLiteral("setTitle ") + title));
        QCOMPARE(app->container->read(initialLocaleProvider).has_value(), initialLocaleSet);
    }

    // A locked keyring holds every read: the window still comes up at once,
    // the restore watchdog ends the splash after 8 s, and the stored language
    // is applied when the keyring answers.
    void lockedKeyringStillShowsTheWindowAtOnce()
    {
        auto locked = std::make_unique<LockedSecureStore>();
        // The store is moved into the platform services below, which own it from then on. This
        // plain pointer stays good until cleanup() resets the platform.
        LockedSecureStore *store = locked.get();
        store->values.insert(appLocaleKey, QStringLiteral("en"));
        platform->services.setSecureStore(std::move(locked));
        // An installation that has run before, and may hold a session.
        platform->preferences->setValue(TokenStore::installMarkerKey, QStringLiteral("1"));
        start();
        QVERIFY(platform->windowManager->visible);
        // The stored language cannot be read yet, so the title is in the default one.
        QCOMPARE(app->root->title(), QStringLiteral("Quoven Chủ quán"));
        // The marker says that there may be a session, and the locked store cannot tell, so the
        // splash stays until the time limit.
        QCOMPARE(location(), QStringLiteral("/splash"));
        clock->advance(std::chrono::milliseconds(8000));
        QTRY_COMPARE(location(), QStringLiteral("/login"));
        store->unlock();
        // The language arrives when the sign-in page is already up, and it changes the title and
        // the tray labels of the running app.
        QTRY_COMPARE(app->root->title(), QStringLiteral("Quoven Owner"));
        QCOMPARE(app->trayLabels.open, QStringLiteral("Open"));
    }

    // The last run left no session (or this is a new installation): the
    // sign-in page opens at once in the language the preferences mirror,
    // without waiting for a keyring that has not answered; once it does, its
    // stored language applies (and is mirrored) and the restore runs, which
    // finds a session stored meanwhile.
    void withoutAStoredSessionSignInDoesNotWaitForTheKeyring_data()
    {
        QTest::addColumn<bool>("newInstallation");
        QTest::addColumn<QString>("mirrored");
        QTest::addColumn<QString>("firstTitle");
        QTest::newRow("signed out, English mirrored") << false << QStringLiteral("en") << QStringLiteral("Quoven Owner");
        QTest::newRow("new installation, nothing mirrored") << true << QString() << QStringLiteral("Quoven Chủ quán");
    }
    void withoutAStoredSessionSignInDoesNotWaitForTheKeyring()
    {
        QFETCH(bool, newInstallation);
        QFETCH(QString, mirrored);
        QFETCH(QString, firstTitle);
        auto locked = std::make_unique<LockedSecureStore>();
        LockedSecureStore *store = locked.get();
        store->values.insert(appLocaleKey, QStringLiteral("en"));
        platform->services.setSecureStore(std::move(locked));
        // The preference says, without a question to the keyring, that the last run left no
        // session. A new installation has neither entry and reaches the same first page.
        if (!newInstallation) {
            platform->preferences->setValue(TokenStore::installMarkerKey, QStringLiteral("1"));
            platform->preferences->setValue(TokenStore::noStoredSessionKey, true);
        }
        if (!mirrored.isEmpty())
            platform->preferences->setValue(appLocaleKey, mirrored);
        start();
        QVERIFY(!app->root->findChild<QWidget *>(QStringLiteral("page:/splash")));
        QCOMPARE(location(), QStringLiteral("/login"));
        QCOMPARE(app->root->title(), firstTitle);
        QVERIFY(platform->windowManager->visible);

        // Registered as late as this because the restore that asks for it cannot run before the
        // unlock below.
        server->on(QStringLiteral("GET"), QStringLiteral("/auth/me"), Reply::json(meReply(QStringLiteral("OWNER"), {})));
        // This puts a token straight into the locked store, against what the preference says. The
        // restore reads the store after the unlock and so finds it.
        if (!newInstallation)
            store->values.insert(TokenStore::accessTokenKey, QStringLiteral("a"));
        store->unlock();
        QTRY_COMPARE(app->root->title(), QStringLiteral("Quoven Owner"));
        // In the row with nothing mirrored, "en" can have come from the keyring alone, so this
        // shows that the stored language is copied to the preferences.
        QCOMPARE(platform->preferences->value(appLocaleKey).toString(), QStringLiteral("en"));
        if (newInstallation) {
            // The new installation's wipe left nothing to restore.
            QTRY_VERIFY(TokenStore::startsWithoutSession(*platform->preferences));
            QCOMPARE(location(), QStringLiteral("/login"));
        } else {
            // The preference decides the first page and no more: a token found in the keyring
            // still brings the owner to the dashboard.
            QTRY_COMPARE(location(), QStringLiteral("/dashboard"));
        }
    }

    // In a window that shows, a start without a stored session reads
    // nothing of the secure store before the window's first frame; then the
    // stored language arrives and applies.
    void withoutAStoredSessionTheKeyringWaitsForTheFirstFrame()
    {
        platform->secureStore->seed(appLocaleKey, QStringLiteral("en"));
        // Cleared after the seeding, so that the list holds just what the startup itself asks for.
        platform->secureStore->calls.clear();
        QMainWindow window;
        // Handing over a window gives the start a first frame to wait for. It is not shown until
        // the checks that nothing has been read are done.
        platform->windowManager->window = &window;
        start();
        QCOMPARE(location(), QStringLiteral("/login"));
        QCOMPARE(app->root->title(), QStringLiteral("Quoven Chủ quán"));
        QVERIFY2(platform->secureStore->calls.isEmpty(), qPrintable(platform->secureStore->calls.join(", ")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(platform->secureStore->calls.contains(QStringLiteral("read ") + appLocaleKey));
        QTRY_COMPARE(app->root->title(), QStringLiteral("Quoven Owner"));
        // The window is a local and is destroyed when the test returns, so the fake must not keep
        // its address. Taking the central widget out keeps the window from deleting the app's root
        // before cleanup() takes the app down.
        platform->windowManager->window = nullptr;
        window.takeCentralWidget();
    }

    // The host makes its window before the theme sets the app's font: the
    // sign-in page put into it carries the app's font from the start, not
    // the window's earlier one (which would open a font engine no text uses
    // and lay the page out again once the change reached the window).
    void pageInAWindowMadeBeforeTheThemeHasTheAppFont()
    {
        // The window below is made with this font, which is not the app's own, so the two can be
        // told apart later.
        QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
        QMainWindow window;
        platform->windowManager->window = &window;
        start();
        QCOMPARE(window.centralWidget(), app->root.data());
        // A central widget inherits the font of its window, so an older font left there would show
        // up in this comparison.
        QCOMPARE(app->root->font(), QApplication::font());
        // The comparison above would also hold if the theme had set no font at all. The family
        // name rules that out.
        QCOMPARE(app->root->font().family(), appFontFamily);
        platform->windowManager->window = nullptr;
        window.takeCentralWidget();
    }

    // The message names the release build; development builds accept plain
    // http only to this machine.
    void releaseBuildRefusesPlainHttp()
    {
        // The second argument asks for the release rules, under which plain http is refused even
        // to this machine.
        QVERIFY(!isAcceptedBaseUrl(QStringLiteral("http://127.0.0.1:8080"), true));
        QVERIFY(isAcceptedBaseUrl(QStringLiteral("https://api.quoven.vn"), true));
        try {
            // Written with try and catch, because the text of the exception is checked as well as
            // its type.
            requireSecureBaseUrl(QStringLiteral("http://api.quoven.vn"));
            QFAIL("plain http to another machine was accepted");
        } catch (const InsecureBaseUrl &error) {
            QCOMPARE(error.message(), QStringLiteral("Bản phát hành phải dùng https:// — đang là http://api.quoven.vn"));
        }
        qputenv("QUOVEN_API_BASE_URL", "http://api.quoven.vn");
        QVERIFY_THROWS_EXCEPTION(InsecureBaseUrl, prepareStartup());
    }
};

QUOVEN_TEST(StartupTest)
#include "StartupTest.moc"
