/*
 * Checks that the program can be set to start with the desktop session, from the lines of the
 * autostart entry up to the switch in the settings dialog. A DesktopShell supplies the app id and
 * the start command, and isAutostartEnabled, setAutostart and enableAutostartOnce use them on an
 * autostart backend. Tests that look at the entry file work with XdgAutostart on a temporary
 * config folder; those that need a failing write or a look at the recorded calls use
 * FakeAutostart. The folder is reached through XDG_CONFIG_HOME, which is redirected before each
 * test and put back after it.
 */
#include "core/platform/PlatformFailure.h"
#include "core/platform/XdgAutostart.h"
#include "desktop/DesktopShell.h"
#include "desktop/StartWithSystem.h"
#include "desktop/ui/DesktopSettingsDialog.h"
#include "desktop/ui/DesktopSwitch.h"
#include "core/texts/AppTexts.h"
#include "support/RunTask.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakeAutostart.h"
#include "support/fakes/FakePreferencesStore.h"
#include "support/fakes/FakeTrayService.h"
#include "support/fakes/RecordingWindowManager.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace quoven;
using namespace quoven::test;

// QTest runs init and cleanup around each data row, so every row starts with an empty config
// folder of its own. The window and tray fakes are plain members and carry over from one test to
// the next.
class StartWithSystemTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> configHome;
    QByteArray savedConfigHome;
    RecordingWindowManager window;
    FakeTrayService tray;

    std::unique_ptr<DesktopShell> shellAt(const QString &programPath)
    {
        return std::make_unique<DesktopShell>(window, tray, programPath, false);
    }
    // The name is spelled out instead of being built from the shell's app id, so these tests pin
    // the file name on disk.
    QString entryFile() const
    {
        return configHome->path() + QStringLiteral("/autostart/Yelmar.QuovenOwner.desktop");
    }
    // A file that cannot be opened reads as a null string, so a missing entry shows up as a failed
    // check on the text.
    QString readEntryFile() const
    {
        QFile file(entryFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }
    void writeEntryFile(const QString &text)
    {
        // QFile does not create folders, so the autostart folder must exist before the file is
        // opened.
        QDir().mkpath(configHome->path() + QStringLiteral("/autostart"));
        QFile file(entryFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

private slots:
    void init()
    {
        // Must be read before the variable is overwritten below, because cleanup restores it from
        // here.
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        configHome = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", configHome->path().toUtf8());
    }
    void cleanup()
    {
        // Leaves no shell published for the next test.
        publishDesktopShell(nullptr);
        // A null array means the variable was not set at all. It is then removed again, since
        // writing an empty value would leave it set.
        if (savedConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfigHome);
        // Destroying the QTemporaryDir deletes the folder with any entry left in it; by now the
        // variable no longer points there.
        configHome.reset();
    }

    void entryIsWrittenAndRemoved_data()
    {
        QTest::addColumn<QString>("programPath");
        // The exact line expected in the file. Escaping happens in two layers: inside quotes "$"
        // and "\" each get a backslash, then every backslash is doubled as in any desktop entry
        // string. So $x\y becomes \$x\\y and is stored as \\$x\\\\y.
        QTest::addColumn<QString>("execLine");
        QTest::newRow("plain") << QStringLiteral("/opt/quoven/quoven_owner_app")
                               << QStringLiteral("Exec=/opt/quoven/quoven_owner_app --hidden");
        QTest::newRow("spaces") << QStringLiteral("/home/an/My Apps/quoven_owner_app")
                                << QStringLiteral("Exec=\"/home/an/My Apps/quoven_owner_app\" --hidden");
        // "$" and "\" would be expanded by the launcher's shell-like rules,
        // "%" would start a field code.
        QTest::newRow("dollar and backslash")
            << QStringLiteral("/home/an/$x\\y/quoven_owner_app")
            << QStringLiteral("Exec=\"/home/an/\\\\$x\\\\\\\\y/quoven_owner_app\" --hidden");
        QTest::newRow("percent") << QStringLiteral("/home/an/100%/quoven_owner_app")
                                 << QStringLiteral("Exec=/home/an/100%%/quoven_owner_app --hidden");
    }
    void entryIsWrittenAndRemoved()
    {
        QFETCH(QString, programPath);
        QFETCH(QString, execLine);
        XdgAutostart autostart(QStringLiteral("Quoven Owner"));
        auto shell = shellAt(programPath);
        // The command itself is the raw path in quotes, with nothing escaped; turning it into Exec
        // syntax is left to XdgAutostart.
        QCOMPARE(startCommandFor(*shell), QLatin1Char('"') + programPath + QStringLiteral("\" --hidden"));
        QVERIFY(!runTask(isAutostartEnabled(*shell, autostart)));

        runTask(setAutostart(*shell, autostart, true));
        const QString text = readEntryFile();
        // Compared as a whole line, so anything extra before or after the command fails as well.
        QVERIFY2(text.split(QLatin1Char('\n')).contains(execLine), qPrintable(text));
        QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
        QVERIFY(text.contains(QStringLiteral("\nType=Application\n")));
        // Reading has to undo the quoting, the backslashes and the doubled percent sign, so that
        // the command comes back exactly as the shell gave it.
        QCOMPARE(runTask(autostart.readCommand(shell->appId())), std::optional<QString>(startCommandFor(*shell)));
        QVERIFY(runTask(isAutostartEnabled(*shell, autostart)));

        runTask(setAutostart(*shell, autostart, false));
        QVERIFY(!QFile::exists(entryFile()));
        QVERIFY(!runTask(isAutostartEnabled(*shell, autostart)));
        // Off again: nothing there, still a success.
        runTask(setAutostart(*shell, autostart, false));
    }

    // Each row departs in one point from the entry that would count for /opt/q/quoven_owner_app,
    // so a failing row tells which condition was missed.
    void entryOfAnotherKindCountsAsOff_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("other program path")
            << QStringLiteral("[Desktop Entry]\nType=Application\nExec=/old/place/quoven_owner_app --hidden\n");
        QTest::newRow("without the switch")
            << QStringLiteral("[Desktop Entry]\nType=Application\nExec=/opt/q/quoven_owner_app\n");
        QTest::newRow("switched off by the desktop")
            << QStringLiteral("[Desktop Entry]\nType=Application\nExec=/opt/q/quoven_owner_app --hidden\nHidden=true\n");
        QTest::newRow("no exec line") << QStringLiteral("[Desktop Entry]\nType=Application\n");
    }
    void entryOfAnotherKindCountsAsOff()
    {
        QFETCH(QString, entry);
        writeEntryFile(entry);
        XdgAutostart autostart(QStringLiteral("Quoven Owner"));
        auto shell = shellAt(QStringLiteral("/opt/q/quoven_owner_app"));
        QVERIFY(!runTask(isAutostartEnabled(*shell, autostart)));
        // Switching on writes the command for this program, which then counts.
        runTask(setAutostart(*shell, autostart, true));
        // In the row with Hidden=true this also needs that mark to have lost its effect, not just
        // the Exec line to be right.
        QVERIFY(runTask(isAutostartEnabled(*shell, autostart)));
    }

    // The name becomes part of a file path: "../evil" would put the entry beside the autostart
    // folder instead of in it. Such names are refused with an exception and not turned into a
    // usable one.
    void entryNameCannotLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << QStringLiteral("../evil");
        QTest::newRow("slash") << QStringLiteral("a/b");
        QTest::newRow("dot file") << QStringLiteral(".hidden");
        QTest::newRow("empty") << QString();
    }
    void entryNameCannotLeaveTheFolder()
    {
        QFETCH(QString, name);
        XdgAutostart autostart(QStringLiteral("Quoven Owner"));
        QVERIFY_THROWS_EXCEPTION(PlatformFailure,
                                 runTask(autostart.enable({name, QStringLiteral("\"/opt/q\" --hidden")})));
        // The autostart folder may already have been created when the name is refused, so an empty
        // one passes too.
        QVERIFY(QDir(configHome->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty() ||
                QDir(configHome->path() + QStringLiteral("/autostart")).isEmpty());
    }

    void switchedOnOnceAfterTheFirstRegistration()
    {
        FakeAutostart autostart;
        FakePreferencesStore preferences;
        auto shell = shellAt(QStringLiteral("/opt/q/quoven_owner_app"));
        runTask(enableAutostartOnce(*shell, autostart, preferences));
        QCOMPARE(autostart.entries.value(shell->appId()), startCommandFor(*shell));
        // This mark, not the entry, is what a later call has to go by: once the user has switched
        // the entry off, its absence alone looks the same as a first run.
        QVERIFY(preferences.value(autostartOnceDoneKey).toBool());
        // The user switches it off; a later registration leaves it off.
        runTask(setAutostart(*shell, autostart, false));
        runTask(enableAutostartOnce(*shell, autostart, preferences));
        QVERIFY(!autostart.entries.contains(shell->appId()));
    }

    void aFailedSwitchOnIsTriedAgain()
    {
        FakeAutostart autostart;
        FakePreferencesStore preferences;
        auto shell = shellAt(QStringLiteral("/opt/q/quoven_owner_app"));
        autostart.failing = true;
        QVERIFY_THROWS_EXCEPTION(PlatformFailure, runTask(enableAutostartOnce(*shell, autostart, preferences)));
        // The mark may be set only after the entry was written. Set earlier, it would turn a
        // single failure into a start that is not tried again.
        QVERIFY(!preferences.contains(autostartOnceDoneKey));
        autostart.failing = false;
        runTask(enableAutostartOnce(*shell, autostart, preferences));
        QVERIFY(autostart.entries.contains(shell->appId()));
    }

    void dialogSwitchesStartWithTheSystem()
    {
        XdgAutostart autostart(QStringLiteral("Quoven Owner"));
        auto shell = shellAt(QStringLiteral("/opt/q/quoven_owner_app"));
        DesktopSettingsDialog dialog(loadAppLocalizations(AppLocale(u"en")), shell.get(), autostart);
        dialog.show();
        // The dialog reads the current state asynchronously, and autostartValue stays empty until
        // the answer is in. The checks and the click below need that answer.
        QVERIFY(QTest::qWaitFor([&] { return dialog.autostartValue().has_value(); }));
        DesktopSwitch *toggle = dialog.autostartSwitch();
        QCOMPARE(toggle->objectName(), QStringLiteral("desktop-khoi-dong"));
        QVERIFY(!toggle->isChecked());
        QVERIFY(toggle->isEnabled());
        QVERIFY(!dialog.errorLabel()->isVisible());

        QTest::mouseClick(toggle, Qt::LeftButton);
        // Waits for the write to end as well as for the switch to turn, because the entry file is
        // read right after.
        QVERIFY(QTest::qWaitFor([&] { return toggle->isChecked() && !dialog.isBusy(); }));
        QVERIFY(readEntryFile().contains(QStringLiteral("Exec=/opt/q/quoven_owner_app --hidden")));

        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !toggle->isChecked() && !dialog.isBusy(); }));
        QVERIFY(!QFile::exists(entryFile()));
    }

    void dialogKeepsTheOldValueWhenTheWriteFails()
    {
        FakeAutostart autostart;
        auto shell = shellAt(QStringLiteral("/opt/q/quoven_owner_app"));
        DesktopSettingsDialog dialog(loadAppLocalizations(AppLocale(u"vi")), shell.get(), autostart);
        dialog.show();
        QVERIFY(QTest::qWaitFor([&] { return dialog.autostartValue().has_value(); }));
        // Set only after the first read has finished, so that the failure hits the write alone.
        autostart.failing = true;
        QTest::mouseClick(dialog.autostartSwitch(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return dialog.isErrorShown(); }));
        // The click asked for on, but the switch has to show what is really stored, which is still
        // off.
        QVERIFY(!dialog.autostartSwitch()->isChecked());
        QVERIFY(dialog.errorLabel()->isVisible());
        QCOMPARE(dialog.errorLabel()->objectName(), QStringLiteral("desktop-khoi-dong-loi"));
        QCOMPARE(dialog.errorLabel()->text(), QStringLiteral("Không lưu được cài đặt khởi động. Thử lại."));
        // The next change clears the error.
        autostart.failing = false;
        QTest::mouseClick(dialog.autostartSwitch(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return dialog.autostartSwitch()->isChecked(); }));
        QVERIFY(!dialog.errorLabel()->isVisible());
    }

    void dialogWithoutAShellShowsOffAndDisabled()
    {
        FakeAutostart autostart;
        // An entry is present on purpose: the "off" below must come from the missing shell, not
        // from an empty backend.
        autostart.entries.insert(DesktopShell::defaultAppId, QStringLiteral("\"/x\" --hidden"));
        DesktopSettingsDialog dialog(loadAppLocalizations(AppLocale(u"vi")), nullptr, autostart);
        dialog.show();
        QVERIFY(QTest::qWaitFor([&] { return dialog.autostartValue().has_value(); }));
        QCOMPARE(dialog.autostartValue(), std::optional<bool>(false));
        QVERIFY(!dialog.autostartSwitch()->isEnabled());
        // Without a shell there is no app id or command to ask about, so the backend is not called
        // even for reading.
        QVERIFY(autostart.calls.isEmpty());
    }

    // On Linux the dialog names the desktop session's sign-in, never Windows.
    void dialogNamesThisSystemsStart_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("switchText");
        QTest::newRow("vi") << QStringLiteral("vi") << QStringLiteral("Khởi động khi đăng nhập máy");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Start when you sign in");
    }
    void dialogNamesThisSystemsStart()
    {
        QFETCH(QString, language);
        QFETCH(QString, switchText);
        FakeAutostart autostart;
        auto shell = shellAt(QStringLiteral("/opt/q/quoven_owner_app"));
        // The dialog is not shown here, so its texts have to be in place once it is constructed.
        DesktopSettingsDialog dialog(loadAppLocalizations(AppLocale(language)), shell.get(), autostart);
        QCOMPARE(dialog.autostartSwitch()->accessibleName(), switchText);
        // Goes over all labels and not just the switch, since an explaining text could name the
        // wrong system too.
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            QVERIFY2(!label->text().contains(QStringLiteral("Windows")), qPrintable(label->text()));
    }
};

QUOVEN_TEST(StartWithSystemTest)
#include "StartWithSystemTest.moc"
