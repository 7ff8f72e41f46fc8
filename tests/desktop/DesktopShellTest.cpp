/*
 * Drives the desktop shell through a fake tray, a recording window and real key presses, then
 * reads back its state and the ordered list of window calls. setUp() runs the shell's start-up to
 * its end and returns the published instance, which holds on to the window and tray it was given.
 * That instance must therefore be withdrawn with publishDesktopShell(nullptr) before either of
 * them is freed. The last two tests put a QtWindowManager on a real QMainWindow instead, to cover
 * what depends on the window system: the wait for a state change and Qt's own close handling.
 */
#include "core/platform/QtWindowManager.h"
#include "desktop/DesktopShell.h"
#include "support/RunTask.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "support/fakes/FakeTrayService.h"
#include "support/fakes/RecordingWindowManager.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;

class DesktopShellTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VirtualClock> clock;
    // The shell works on this window and the tray below without owning them, so both are created
    // before setUp() and freed only after the shell has been withdrawn.
    std::unique_ptr<RecordingWindowManager> window;
    std::unique_ptr<FakeTrayService> tray;
    // Owns the field returned by focusedField(); stays null in tests that send no key to a field.
    std::unique_ptr<QWidget> focusHost;

    // The returned reference is good until cleanup() withdraws the shell. Switches on the fakes,
    // such as tray->available, have to be set before this call, because the shell decides during
    // start-up whether it has a tray.
    DesktopShell &setUp(const QStringList &args = {}, const QString &open = QStringLiteral("Mở"),
                        const QString &quit = QStringLiteral("Thoát hẳn"))
    {
        runTask(setUpDesktopShell(args, open, quit, *window, *tray, QStringLiteral("/opt/quoven/quoven_owner_app")));
        return *DesktopShell::instance();
    }
    // A focused widget that receives the keys, as the app's pages do.
    QLineEdit *focusedField()
    {
        // A second call in the same test would delete the earlier host together with its field, so
        // a pointer from the first call must not be used after that.
        focusHost = std::make_unique<QWidget>();
        auto *field = new QLineEdit(focusHost.get());
        focusHost->show();
        focusHost->activateWindow();
        field->setFocus();
        // A timeout does not stop the test here: the result is dropped and the field is returned
        // either way.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(focusHost.get());
        return field;
    }
    // Compares whole entries, arguments included, so "setFullScreen true" and "setFullScreen
    // false" are counted apart.
    int countOf(const QString &call) const { return int(window->calls.count(call)); }

private slots:
    void init()
    {
        // The clock is installed before the shell exists, so a wait that the shell starts runs on
        // virtual time and moves only when a test advances it.
        clock = std::make_unique<VirtualClock>();
        clock->install();
        window = std::make_unique<RecordingWindowManager>();
        tray = std::make_unique<FakeTrayService>();
    }
    void cleanup()
    {
        // The shell goes first because it still refers to the window and the tray; the clock goes
        // last, after everything that may wait on it.
        publishDesktopShell(nullptr);
        focusHost.reset();
        tray.reset();
        window.reset();
        clock.reset();
        // This flag belongs to the whole application and a shell with a tray turns it off, so Qt's
        // default is put back for the next test.
        QGuiApplication::setQuitOnLastWindowClosed(true);
    }

    void trayMenuInTheStartLanguage_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("quit");
        QTest::newRow("vi") << QStringLiteral("Mở") << QStringLiteral("Thoát hẳn");
        QTest::newRow("en") << QStringLiteral("Open") << QStringLiteral("Quit");
    }
    void trayMenuInTheStartLanguage()
    {
        QFETCH(QString, open);
        QFETCH(QString, quit);
        DesktopShell &shell = setUp({}, open, quit);
        QVERIFY(shell.isTrayReady());
        // The keys are the same in both languages, which is why other tests can trigger "mo" and
        // "thoat" whatever the labels say. The "-" entry takes index 1, so the labelled entries
        // are found at 0 and 2.
        QCOMPARE(tray->menuKeys(), (QStringList{QStringLiteral("mo"), QStringLiteral("-"), QStringLiteral("thoat")}));
        QCOMPARE(tray->menu.at(0).label, open);
        QCOMPARE(tray->menu.at(2).label, quit);
        QCOMPARE(tray->toolTip, QStringLiteral("Quoven Owner"));
        // Outside Windows the tray shows the program's PNG sizes, not the .ico.
        QCOMPARE(tray->iconFiles, (QStringList{QStringLiteral(":/assets/desktop/icon-16.png"),
                                               QStringLiteral(":/assets/desktop/icon-32.png"),
                                               QStringLiteral(":/assets/desktop/icon-48.png")}));
        QVERIFY(tray->shown);
        // With a tray ready, the close guard has to be on, or the close button would end the
        // program instead of hiding the window.
        QVERIFY(window->preventClose);
        QCOMPARE(shell.appId(), QStringLiteral("Yelmar.QuovenOwner"));
    }

    void hiddenStartStaysInTheTrayUntilOpened()
    {
        DesktopShell &shell = setUp({QStringLiteral("--hidden")});
        QVERIFY(shell.isHiddenStart());
        QVERIFY(!window->visible);
        // Looks at the history as well as the state: a brief show followed by a hide would leave
        // visible false but would still be listed here.
        QVERIFY(!window->calls.contains(QStringLiteral("show")));
        tray->click();
        QVERIFY(window->visible);
        // Cuts off the calls made during start-up. No "show" was among them, as checked above, so
        // the first one found comes from the click, and exactly "focus" must follow it.
        QCOMPARE(window->calls.mid(window->calls.indexOf(QStringLiteral("show"))),
                 (QStringList{QStringLiteral("show"), QStringLiteral("focus")}));
        // Hidden again by hand, so that the menu entry is tested as a second way back, apart from
        // the click on the icon.
        window->hide();
        QVERIFY(tray->trigger(QStringLiteral("mo")));
        QVERIFY(window->visible);
    }

    void onlyAnExactSwitchIsAHiddenStart_data()
    {
        // The switch must match a whole argument, letter case included, but may stand at any
        // position: "-v", "--hidden" counts, while "--HIDDEN" and "--hidden=1" do not.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("exact") << QStringList{QStringLiteral("--hidden")} << true;
        QTest::newRow("among others") << QStringList{QStringLiteral("-v"), QStringLiteral("--hidden")} << true;
        QTest::newRow("capitals") << QStringList{QStringLiteral("--HIDDEN")} << false;
        QTest::newRow("prefix only") << QStringList{QStringLiteral("--hidden=1")} << false;
    }
    void onlyAnExactSwitchIsAHiddenStart()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, hidden);
        QCOMPARE(isHiddenStartArgs(args), hidden);
    }

    // Without a tray the app must not stay invisible, and the close button
    // must end it again.
    void hiddenStartWithoutATrayShowsTheWindow_data()
    {
        // Two separate ways to end up without a tray: the desktop offers none, or it does but the
        // icon fails to load. The shell must treat both alike.
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("iconLoads");
        QTest::newRow("no notification area") << false << true;
        QTest::newRow("icon cannot load") << true << false;
    }
    void hiddenStartWithoutATrayShowsTheWindow()
    {
        QFETCH(bool, available);
        QFETCH(bool, iconLoads);
        tray->available = available;
        tray->iconLoads = iconLoads;
        DesktopShell &shell = setUp({QStringLiteral("--hidden")});
        QVERIFY(!shell.isTrayReady());
        QVERIFY(window->visible);
        QVERIFY(!window->preventClose);
        // With the guard off the close goes through, the opposite of closeButtonHidesToTheTray,
        // where the same press only hides the window.
        window->pressCloseButton();
        QVERIFY(window->closed);
    }

    void closeButtonHidesToTheTray()
    {
        setUp();
        window->show();
        window->pressCloseButton();
        QVERIFY(!window->visible);
        QVERIFY(!window->closed);
        QVERIFY(!window->destroyed);
        // One press gives exactly one hide. The window is neither closed nor destroyed, so the
        // tray can bring it back.
        QCOMPARE(countOf(QStringLiteral("hide")), 1);
    }

    void quitActsOnceAndReallyEnds()
    {
        DesktopShell &shell = setUp();
        QVERIFY(tray->trigger(QStringLiteral("thoat")));
        // The second choice must find the shell already quitting and do nothing more: the destroy
        // count below stays at 1.
        QVERIFY(tray->trigger(QStringLiteral("thoat")));
        QVERIFY(shell.isQuitting());
        QVERIFY(!shell.isTrayReady());
        QCOMPARE(countOf(QStringLiteral("destroy")), 1);
        QVERIFY(!tray->shown);
        QVERIFY(!window->preventClose);
        // A close arriving while quitting does not hide anything.
        window->pressCloseButton();
        QCOMPARE(countOf(QStringLiteral("hide")), 0);
    }

    // Quitting destroys the window even when the tray and the close guard fail.
    void quitDestroysTheWindowWhateverFails()
    {
        setUp();
        // Switched on after setUp(), so start-up succeeds and only the steps of quitting meet the
        // failures. The check reads the call list, which shows that destroy was still attempted.
        window->failing = true;
        DesktopShell::instance()->quitApp();
        QVERIFY(window->calls.contains(QStringLiteral("destroy")));
    }

    void f11TogglesFullScreen_data()
    {
        // The "on" and "off" columns hold the exact calls for entering and leaving. A maximised
        // window is unmaximised before full screen starts and maximised again only after it ends;
        // a normal window gets neither extra call.
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QStringList>("off");
        QTest::newRow("maximised") << true
                                   << QStringList{QStringLiteral("unmaximize"), QStringLiteral("setFullScreen true")}
                                   << QStringList{QStringLiteral("setFullScreen false"), QStringLiteral("maximize")};
        QTest::newRow("normal") << false << QStringList{QStringLiteral("setFullScreen true")}
                                << QStringList{QStringLiteral("setFullScreen false")};
    }
    void f11TogglesFullScreen()
    {
        QFETCH(bool, maximised);
        QFETCH(QStringList, on);
        QFETCH(QStringList, off);
        DesktopShell &shell = setUp();
        // Set directly on the recorder, overriding whatever start-up left. It must be in place
        // before the first F11, because the shell has to remember it for the way back.
        window->maximized = maximised;
        QLineEdit *field = focusedField();
        window->calls.clear();
        QTest::keyClick(field, Qt::Key_F11);
        QVERIFY(shell.isFullScreen());
        QCOMPARE(window->calls, on);
        // Cleared between the presses, so each list holds the calls of one toggle only.
        window->calls.clear();
        QTest::keyClick(field, Qt::Key_F11);
        QVERIFY(!shell.isFullScreen());
        QCOMPARE(window->calls, off);
        QCOMPARE(window->maximized, maximised);
    }

    void heldF11DoesNotToggleAgain()
    {
        DesktopShell &shell = setUp();
        QLineEdit *field = focusedField();
        QTest::keyClick(field, Qt::Key_F11);
        // The last argument marks the press as an auto-repeat, which is what a held key sends.
        // QTest::keyClick only makes a fresh press and release, so this event is built by hand.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(field, &repeat);
        QVERIFY(shell.isFullScreen());
        QCOMPARE(countOf(QStringLiteral("setFullScreen true")), 1);
        QCOMPARE(countOf(QStringLiteral("setFullScreen false")), 0);
    }

    void escapeLeavesFullScreenAndStillReachesTheDialog()
    {
        DesktopShell &shell = setUp();
        runTask(shell.applyFullScreen(true));
        QDialog dialog;
        dialog.show();
        dialog.activateWindow();
        dialog.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The spy has to be connected before the key is sent, or the signal would be missed.
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!shell.isFullScreen());
        QCOMPARE(countOf(QStringLiteral("setFullScreen false")), 1);
        // One Escape does both jobs: the shell leaves full screen but passes the key on, and
        // QDialog then rejects itself as usual.
        QCOMPARE(rejected.count(), 1);
    }

    void escapeOutsideFullScreenDoesNothing()
    {
        setUp();
        QLineEdit *field = focusedField();
        window->calls.clear();
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(window->calls.isEmpty());
    }

    // The window system may take a while to leave the maximised state: full
    // screen waits for it, 10 ms at a time, at most 50 times.
    void fullScreenWaitsForTheUnmaximise()
    {
        // The order of these locals matters: they are destroyed in reverse, so the guard withdraws
        // the shell first, then the manager goes, then the window. This also holds when a failed
        // check returns early.
        QMainWindow host;
        QtWindowManager real(host);
        // The shell goes before the window manager it holds.
        const auto dropShell = qScopeGuard([] { publishDesktopShell(nullptr); });
        runTask(setUpDesktopShell({}, QStringLiteral("Mở"), QStringLiteral("Thoát hẳn"), real, *tray,
                                  QStringLiteral("/opt/q")));
        DesktopShell &realShell = *DesktopShell::instance();
        host.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Without a window that is really maximised there would be no unmaximise to wait for, and
        // the test would prove nothing.
        QVERIFY(real.isMaximized());
        bool done = false;
        // The closure is a named local because the coroutine reaches its captures through it after
        // being resumed; a temporary would be gone by then. Starting it here, without waiting for
        // its end, lets the test advance the clock itself.
        auto run = [&]() -> QCoro::Task<> {
            co_await realShell.applyFullScreen(true);
            done = true;
        };
        auto task = run();
        // Recorded at once, before the wait.
        QVERIFY(realShell.isFullScreen());
        QVERIFY(realShell.wasMaximised());
        // Events come first, so that the window's state change can arrive, then the clock releases
        // the next 10 ms wait. Fifty rounds give 500 ms of virtual time, which is the shell's own
        // limit.
        for (int step = 0; step < 50 && !done; ++step) {
            QCoreApplication::processEvents();
            clock->advance(10ms);
        }
        QVERIFY(done);
        QVERIFY(real.isFullScreen());
    }

    // The real window: with the tray its close button hides it; without one
    // it closes, and the program ends with its last window (Qt quits then).
    void realWindowCloseButton_data()
    {
        QTest::addColumn<bool>("trayAvailable");
        QTest::newRow("tray") << true;
        QTest::newRow("no tray") << false;
    }
    void realWindowCloseButton()
    {
        QFETCH(bool, trayAvailable);
        tray->available = trayAvailable;
        QMainWindow host;
        QtWindowManager real(host);
        // The shell goes before the window manager it holds.
        const auto dropShell = qScopeGuard([] { publishDesktopShell(nullptr); });
        runTask(setUpDesktopShell({}, QStringLiteral("Mở"), QStringLiteral("Thoát hẳn"), real, *tray,
                                  QStringLiteral("/opt/q")));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // With a tray, hiding the only window must not count as the end of the program, so Qt's
        // automatic quit has to be off; without one it must stay on.
        QCOMPARE(QGuiApplication::quitOnLastWindowClosed(), !trayAvailable);
        // close() returns whether the window accepted the close. The window is invisible
        // afterwards in both rows, so only this value tells a hide from a real close.
        const bool accepted = host.close();
        QCoreApplication::processEvents();
        QVERIFY(!host.isVisible());
        QCOMPARE(accepted, !trayAvailable);
        if (trayAvailable) {
            tray->click();
            QVERIFY(host.isVisible());
        }
    }
};

QUOVEN_TEST(DesktopShellTest)
#include "DesktopShellTest.moc"
