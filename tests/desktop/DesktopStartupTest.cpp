/*
 * Runs prepareStartup and startApp against a local test server and fake platform services, then
 * checks the effects on the window, the account menu and the crash reports. The server's address
 * reaches the app through an environment variable, so the server must be listening before start()
 * is called. Tests adjust the fakes first, call start(), then use app->container to read or change
 * state and platform to see what the app did with it.
 */
#include "core/net/ApiBaseUrl.h"
#include "core/session/SessionHolder.h"
#include "core/session/TokenStore.h"
#include "desktop/DesktopShell.h"
#include "desktop/ui/DesktopSettingsDialog.h"
#include "desktop/ui/DesktopSwitch.h"
#include "support/CrashReporting.h"
#include "shell/home/AccountMenu.h"
#include "shell/home/ShellSources.h"
#include "shell/root/AppRoot.h"
#include "shell/startup/AppStartup.h"
#include "support/standin/StandInServer.h"
#include "support/RunTask.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "support/fakes/FakeCrashReportingService.h"
#include "support/fakes/FakePlatformServices.h"
#include "support/fakes/FakeTrayService.h"
#include "support/fakes/RecordingWindowManager.h"
#include "ui/theme/Motion.h"

#include <QTest>

using namespace quoven;
using namespace quoven::test;

// Start-up as the host runs it: the desktop shell, the first show and the
// crash-report user tag.
class DesktopStartupTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VirtualClock> clock;
    std::unique_ptr<standin::StandInServer> server;
    std::unique_ptr<FakePlatform> platform;
    // Runs on the server, the platform and the clock above, so cleanup() drops it before them.
    std::unique_ptr<StartedApp> app;

    void start(const QStringList &args = {})
    {
        // Set before either start-up step runs, so the address is in place whenever it is read.
        qputenv("QUOVEN_API_BASE_URL", server->baseUrl().toUtf8());
        prepareStartup();
        app = runTask(startApp(args, platform->services));
        QVERIFY(app && app->root);
    }

private slots:
    void init()
    {
        // Takes the place of the normal animation setting until cleanup() clears it with
        // std::nullopt.
        overrideAnimationsDisabled(true);
        clock = std::make_unique<VirtualClock>();
        clock->install();
        server = std::make_unique<standin::StandInServer>();
        server->listen();
        platform = std::make_unique<FakePlatform>(makeFakePlatformServices());
        // The offset is static and outlives a test, so it is zeroed to keep an earlier test's
        // value out of this one.
        TokenStore::setClockOffsetMs(0);
    }
    void cleanup()
    {
        // Users go before what they use: the app first, then crash reporting, the fake services,
        // the server and the clock.
        app.reset();
        tearDownCrashReporting();
        platform.reset();
        server.reset();
        clock.reset();
        // The base address, the environment variable and the animation override are shared by the
        // whole process and would otherwise carry over into the next test.
        setApiBaseUrl(QString());
        qunsetenv("QUOVEN_API_BASE_URL");
        overrideAnimationsDisabled(std::nullopt);
        // Objects released with deleteLater() are freed only when this event is delivered. Sending
        // it now, for every receiver, keeps them from lingering into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void firstShowFollowsTheHiddenStart_data()
    {
        // The "tray" column is both the input and the expected isTrayReady(). A hidden start
        // without a tray is expected to be visible, since nothing could bring the window up later.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("visible");
        QTest::newRow("normal start") << QStringList{} << true << true;
        QTest::newRow("hidden start") << QStringList{QStringLiteral("--hidden")} << true << false;
        QTest::newRow("hidden start without a tray") << QStringList{QStringLiteral("--hidden")} << false << true;
        QTest::newRow("switch spelt otherwise") << QStringList{QStringLiteral("--Hidden")} << true << true;
    }
    void firstShowFollowsTheHiddenStart()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, tray);
        QFETCH(bool, visible);
        platform->tray->available = tray;
        start(args);
        QVERIFY(DesktopShell::instance());
        QCOMPARE(platform->windowManager->visible, visible);
        QCOMPARE(DesktopShell::instance()->isTrayReady(), tray);
        // The maximised state is checked only for a normal first show; the row that shows the
        // window for lack of a tray leaves it open.
        if (visible && tray)
            QVERIFY(platform->windowManager->maximized);
        // The tray brings a hidden start up.
        platform->tray->click();
        // In the rows where the window was already visible, this confirms that the click does not
        // hide it.
        QVERIFY(platform->windowManager->visible);
    }

    void accountMenuFullScreenRowUsesTheShell()
    {
        start();
        // Read through the provider, the way app code gets the shell, so this also shows that
        // start-up put it into the container.
        const auto handle = app->container->read(desktopShellProvider);
        QVERIFY(handle);
        QVERIFY(!handle->isFullScreen());
        ShellActionContext context{app->container.get(), {}, app->root.data()};
        // The same action id works as a toggle: the first call enters full screen and the second
        // one leaves it.
        handleAccountMenuAction(context, QStringLiteral("fullscreen"));
        QVERIFY(platform->windowManager->fullScreen);
        QVERIFY(handle->isFullScreen());
        handleAccountMenuAction(context, QStringLiteral("fullscreen"));
        QVERIFY(!platform->windowManager->fullScreen);
    }

    void accountMenuDesktopRowOpensTheSettings()
    {
        start();
        ShellActionContext context{app->container.get(), {}, app->root.data()};
        handleAccountMenuAction(context, QStringLiteral("desktop"));
        DesktopSettingsDialog *dialog = nullptr;
        // The dialog may open some time after the action, so the test polls for it while events
        // run.
        QVERIFY(QTest::qWaitFor([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                // The assignment inside the condition is intended: it keeps the dialog for the
                // checks below. findChild searches only below each top-level widget, so the dialog
                // is found through its parent.
                if ((dialog = top->findChild<DesktopSettingsDialog *>()))
                    return true;
            }
            return false;
        }));
        // The value is empty until the autostart state has been read, so the switch is checked
        // only after that.
        QVERIFY(QTest::qWaitFor([&] { return dialog->autostartValue().has_value(); }));
        QVERIFY(dialog->autostartSwitch()->isEnabled());
    }

    void crashReportsFollowTheSignedInUser()
    {
        start();
        // Compared with an optional, so a setting that was never made fails here just as false
        // would.
        QCOMPARE(platform->crashReporting->collectionEnabled, std::optional<bool>(true));
        SignedInUser user;
        user.id = QStringLiteral("u-7");
        user.role = QStringLiteral("OWNER");
        // Puts a user straight into the session state, without a login. The crash-report tag
        // follows that state on its own, hence the polling; setting std::nullopt plays the
        // sign-out, which must empty the tag.
        app->container->notifier(signedInUserProvider).setSignedInUser(user);
        QVERIFY(QTest::qWaitFor([&] { return platform->crashReporting->user == u"u-7"; }));
        app->container->notifier(signedInUserProvider).setSignedInUser(std::nullopt);
        QVERIFY(QTest::qWaitFor([&] { return platform->crashReporting->user.isEmpty(); }));
    }
};

QUOVEN_TEST(DesktopStartupTest)
#include "DesktopStartupTest.moc"
