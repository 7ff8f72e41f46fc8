/*
 * Checks what the crash reporting hooks record when detached work throws or Qt logs a message, and
 * what they pass on to handlers that were there before. Errors travel from runDetached or the Qt
 * message handler through setUpCrashReporting's hooks into a fake service or one that writes
 * files. A virtual clock decides when the failing work wakes, so nothing here waits in real time.
 * The hooks are process-wide: init puts its message handler in place before a test sets them up,
 * and cleanup takes them down before restoring the old one.
 */
#include "core/platform/LocalCrashReportService.h"
#include "core/platform/PlatformFailure.h"
#include "core/refresh/DetachedTask.h"
#include "support/CrashReporting.h"
#include "support/RunTask.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"
#include "support/fakes/FakeCrashReportingService.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

using namespace quoven;
using namespace quoven::test;

namespace {

// Global because a Qt message handler is a plain function pointer and can't carry a reference to
// the test.
QStringList g_passedOn;
// Keeps "type text" and prints nothing: a warning, type 1, becomes "1 layout broke".
void captureMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    g_passedOn << QString::number(int(type)) + QLatin1Char(' ') + message;
}

// Work nobody awaits, failing after it has started waiting.
void startFailingWork(const QString &what)
{
    // The lambda captures nothing, so the coroutine can outlive it while it waits. The throw comes
    // only once the clock has advanced 5 ms, when the caller has long moved on; `what` is the
    // label that ends up in the report.
    runDetached(
        []() -> QCoro::Task<> {
            co_await appClock().delay(std::chrono::milliseconds(5));
            throw std::runtime_error("menu reload broke");
        },
        what);
}

}  // namespace

class CrashHooksTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VirtualClock> clock;
    QtMessageHandler before = nullptr;

private slots:
    void init()
    {
        clock = std::make_unique<VirtualClock>();
        clock->install();
        g_passedOn.clear();
        // Installed before setUpCrashReporting, so that this is the handler the hooks find and
        // pass messages on to.
        before = qInstallMessageHandler(captureMessage);
    }
    void cleanup()
    {
        tearDownCrashReporting();
        qInstallMessageHandler(before);
        clock.reset();
    }

    void escapedErrorOfDetachedWorkIsRecorded()
    {
        FakeCrashReportingService service;
        runTask(setUpCrashReporting(service));
        QCOMPARE(service.collectionEnabled, std::optional<bool>(true));
        bool previousCalled = false;
        // The handler that was there before still hears of it; its "no" does
        // not matter.
        tearDownCrashReporting();
        setUncaughtAsyncErrorHandler([&previousCalled](std::exception_ptr, const QString &) {
            previousCalled = true;
            return false;
        });
        // The second setup comes after the test's own handler is in place, so that handler is the
        // earlier one to be called as well.
        runTask(setUpCrashReporting(service));

        startFailingWork(QStringLiteral("[menu] tải lại"));
        clock->advance(std::chrono::milliseconds(5));
        QCOMPARE(service.reports.size(), 1);
        QVERIFY2(service.reports.at(0).error.contains(QStringLiteral("menu reload broke")),
                 qPrintable(service.reports.at(0).error));
        // The label given to runDetached is stored where a stack trace would go.
        QCOMPARE(service.reports.at(0).stackTrace, QStringLiteral("[menu] tải lại"));
        QVERIFY(previousCalled);
        // The earlier handler returned false, yet the error counts as handled.
        QVERIFY(reportUncaughtAsyncError(std::make_exception_ptr(std::logic_error("x")), QStringLiteral("w")));
        // The handler refers to previousCalled on this stack frame, so the hooks come down and the
        // handler is emptied before the function returns.
        tearDownCrashReporting();
        setUncaughtAsyncErrorHandler({});
    }

    void reportLandsInALocalFileWithTheUser()
    {
        QTemporaryDir data;
        LocalCrashReportService service(data.path() + QStringLiteral("/crash-reports"), QStringLiteral("1.0.4+5"));
        runTask(setUpCrashReporting(service));
        // The user is attached before the failure, as the report is written with the tag known at
        // that moment.
        runTask(attachCrashReportUser(QStringLiteral("u-42")));
        startFailingWork(QStringLiteral("[orders] làm mới"));
        clock->advance(std::chrono::milliseconds(5));
        const QDir folder(service.folder());
        const QStringList files = folder.entryList({QStringLiteral("crash-*.txt")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile file(folder.filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(QStringLiteral("user: u-42\n")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("version: 1.0.4+5\n")));
        QVERIFY(text.contains(QStringLiteral("menu reload broke")));
        QVERIFY(text.contains(QStringLiteral("[orders] làm mới")));
        // Signing out clears the tag to the empty text.
        runTask(attachCrashReportUser(QString()));
        QCOMPARE(service.user(), QString());
    }

    void onlyTheNewestReportsStay()
    {
        QTemporaryDir data;
        LocalCrashReportService service(data.path(), QStringLiteral("1"));
        runTask(service.setCollectionEnabled(true));
        // Five reports more than are kept: e0 to e4 must go and e5 becomes the oldest. The clock
        // moves 1 ms between writes so that no two reports share a time.
        for (int i = 0; i < LocalCrashReportService::keptReports + 5; ++i) {
            runTask(service.recordError(QStringLiteral("e%1").arg(i), QString()));
            clock->advance(std::chrono::milliseconds(1));
        }
        const QStringList files = QDir(data.path()).entryList({QStringLiteral("crash-*.txt")}, QDir::Files, QDir::Name);
        QCOMPARE(files.size(), LocalCrashReportService::keptReports);
        QFile oldest(QDir(data.path()).filePath(files.first()));
        QVERIFY(oldest.open(QIODevice::ReadOnly));
        // The line break in the searched text keeps e5 from matching e50 and the like.
        QVERIFY(oldest.readAll().contains("error: e5\n"));
    }

    // No service initialised: the handlers are still there, errors still
    // count as handled, nothing is recorded or tagged.
    void withoutAnInitialisedServiceNothingIsRecorded()
    {
        FakeCrashReportingService service;
        service.initialized = false;
        runTask(setUpCrashReporting(service));
        runTask(attachCrashReportUser(QStringLiteral("u-1")));
        startFailingWork(QStringLiteral("w"));
        clock->advance(std::chrono::milliseconds(5));
        QVERIFY(service.reports.isEmpty());
        QVERIFY(service.user.isEmpty());
        // Still unset, not false: collection was not even switched on or off.
        QVERIFY(!service.collectionEnabled);
        QVERIFY(reportUncaughtAsyncError(std::make_exception_ptr(std::runtime_error("x")), QString()));
    }

    // A failing service never reaches the caller, nor loops back into the
    // handler of un-awaited work.
    void failingServiceStaysQuiet()
    {
        FakeCrashReportingService service;
        service.failing = true;
        runTask(setUpCrashReporting(service));
        runTask(attachCrashReportUser(QStringLiteral("u-1")));
        // The service can't store the error, but the answer stays true and no exception comes out.
        QVERIFY(reportUncaughtAsyncError(std::make_exception_ptr(std::runtime_error("x")), QString()));
        QVERIFY(service.reports.isEmpty());
    }

    // Both types are passed on to the earlier handler, but only the fatal one is also recorded.
    void frameworkErrorIsRecordedAndPassedOn_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("recorded");
        QTest::newRow("fatal") << int(QtFatalMsg) << 1;
        QTest::newRow("warning") << int(QtWarningMsg) << 0;
    }
    void frameworkErrorIsRecordedAndPassedOn()
    {
        QFETCH(int, type);
        QFETCH(int, recorded);
        FakeCrashReportingService service;
        runTask(setUpCrashReporting(service));
        const QMessageLogContext context("QWidget.cpp", 12, "paint", "qt.widgets");
        // Through the installed handler, as Qt calls it (a real qFatal would
        // end the test run).
        QtMessageHandler installed = qInstallMessageHandler(nullptr);
        // Qt has no plain getter for the handler; installing nullptr returns the current one,
        // which is put back at once.
        qInstallMessageHandler(installed);
        installed(QtMsgType(type), context, QStringLiteral("layout broke"));
        QCOMPARE(service.reports.size(), recorded);
        if (recorded) {
            QCOMPARE(service.reports.at(0).error, QStringLiteral("qFatal: layout broke"));
            QVERIFY(service.reports.at(0).stackTrace.contains(QStringLiteral("QWidget.cpp:12")));
        }
        // One entry with its type unchanged: the message was passed on exactly once.
        QCOMPARE(g_passedOn, QStringList{QString::number(type) + QStringLiteral(" layout broke")});
    }
};

QUOVEN_TEST(CrashHooksTest)
#include "CrashHooksTest.moc"
