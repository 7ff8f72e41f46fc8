/*
 * Checks which addresses are handed to the browser and how the outcome comes back as a bool. The
 * first cases inject a coroutine in place of the system's opener, so they see exactly what passes
 * the address check. The later ones use the default launcher with a shell script as the opener,
 * and a virtual clock stands in for the time limit. There the answer arrives through the event
 * loop, so the cases poll an optional that answerInto fills.
 */
#include "core/platform/DesktopUrlLauncher.h"
#include "support/OpenerOnPath.h"
#include "support/RunTask.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"

#include <QRegularExpression>
#include <QTest>

#include <optional>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;

namespace {

// Turns a task into something a test can poll: the optional stays empty until the launcher has
// answered. The task is taken by value so that it lives in this coroutine's frame, while the
// optional is a reference and must outlive the wait.
QCoro::Task<> answerInto(QCoro::Task<bool> task, std::optional<bool> &answer)
{
    answer = co_await std::move(task);
}

}  // namespace

class UrlLauncherTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyWebAddressesReachTheBrowser_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");

        QTest::newRow("https") << QStringLiteral("https://quoven.example/terms?lang=vi") << true;
        QTest::newRow("http loopback") << QStringLiteral("http://127.0.0.1:8080/privacy") << true;
        // QUrl lower-cases the scheme when it parses, so capitals make no difference to the check.
        QTest::newRow("scheme in capitals") << QStringLiteral("HTTPS://QUOVEN.EXAMPLE/") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("data") << QStringLiteral("data:text/html,<b>x</b>") << false;
        QTest::newRow("mailto") << QStringLiteral("mailto:owner@quoven.example") << false;
        QTest::newRow("custom scheme") << QStringLiteral("ms-settings:privacy") << false;
        // The third slash starts the path, which leaves the host empty although the scheme is
        // allowed.
        QTest::newRow("no host") << QStringLiteral("https:///path") << false;
        QTest::newRow("relative") << QStringLiteral("/terms") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void onlyWebAddressesReachTheBrowser()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        QList<QUrl> seen;
        DesktopUrlLauncher launcher([&seen](QUrl url) -> QCoro::Task<bool> {
            seen.append(url);
            co_return true;
        });
        // An ignored message that never comes fails the case, so this also requires the warning
        // for a refused address.
        if (!opened)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[platform\\] refused")));

        QCOMPARE(runTask(launcher.openUrl(QUrl(address))), opened);
        QCOMPARE(seen.size(), opened ? 1 : 0);
    }

    void browserRefusalIsReported()
    {
        // The address itself passes the check, so the false can come only from the opener.
        DesktopUrlLauncher launcher([](QUrl) -> QCoro::Task<bool> { co_return false; });
        QVERIFY(!runTask(launcher.openUrl(QUrl(QStringLiteral("https://quoven.example/")))));
    }

    // The system's launcher waits for the desktop's opener and answers by
    // how it ended: a PC without a browser (xdg-open fails, or is missing)
    // answers no, so the caller can spell the address out.
    void theOpenersEndIsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("then");
        QTest::addColumn<bool>("opened");
        QTest::newRow("a browser took it") << QByteArray("exit 0") << true;
        QTest::newRow("no browser (exit 3)") << QByteArray("exit 3") << false;
        QTest::newRow("failed (exit 1)") << QByteArray("exit 1") << false;
        // The script's shell kills itself, so the opener ends by a signal and has no exit code of
        // its own to report.
        QTest::newRow("crashed") << QByteArray("kill -SEGV $$") << false;
        QTest::newRow("no opener on the PC") << QByteArray() << false;
    }
    void theOpenersEndIsTheAnswer()
    {
        QFETCH(QByteArray, then);
        QFETCH(bool, opened);
        // The clock is never advanced in this case, so the answer has to come from the opener's
        // end and not from the time limit.
        VirtualClock clock;
        clock.install();
        OpenerOnPath opener(then);
        DesktopUrlLauncher launcher;

        std::optional<bool> answer;
        auto running = answerInto(launcher.openUrl(QUrl(QStringLiteral("https://quoven.example/privacy?lang=vi"))), answer);
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 20000);
        QCOMPARE(*answer, opened);
        QCOMPARE(opener.asked(), then.isEmpty() ? QString() : QStringLiteral("https://quoven.example/privacy?lang=vi"));
    }

    // A plain xdg-open runs the browser in front until it closes: an opener
    // still running after five seconds has handed the address over.
    void anOpenerStillRunningHasOpened()
    {
        VirtualClock clock;
        clock.install();
        // With exec the sleep takes the shell's place, so the running opener is a single process
        // that stopRunningOpener can end.
        OpenerOnPath opener("exec /bin/sleep 60");
        DesktopUrlLauncher launcher;

        std::optional<bool> answer;
        auto running = answerInto(launcher.openUrl(QUrl(QStringLiteral("https://quoven.example/terms"))), answer);
        // The opener must have started before the clock moves: the limit is to be measured against
        // a process that is really running.
        QTRY_COMPARE_WITH_TIMEOUT(opener.asked(), QStringLiteral("https://quoven.example/terms"), 20000);
        // 4900 ms is just short of the limit and must give no answer; the further 100 ms reach
        // 5000 ms and give true.
        clock.advance(4900ms);
        QCoreApplication::processEvents();
        QVERIFY(!answer.has_value());
        clock.advance(100ms);
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 20000);
        QCOMPARE(*answer, true);
        // The launcher lets go of its process once the opener ends: end it
        // and let the process object's deferred deletion run, so nothing of
        // the case outlives it.
        opener.stopRunningOpener();
        QTRY_VERIFY_WITH_TIMEOUT(opener.runningOpenerReaped(), 20000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QUOVEN_TEST(UrlLauncherTest)
#include "UrlLauncherTest.moc"
