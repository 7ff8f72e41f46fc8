/*
 * Checks the registry through which the application reaches its platform services, both filled by
 * the host and left empty. An empty registry hands out substitutes that log a warning and then
 * refuse, throw or, for secrets, keep the value in memory. Registering a service later replaces
 * the substitute in lookups, while references handed out before stay usable. Printing adds a
 * second stage: the deferred service asks a process-wide factory for its real printer at the first
 * print, so the test that swaps the factory has to restore it.
 */
#include "support/RunTask.h"

#include "core/platform/DeferredPrintService.h"
#include "core/platform/DesktopPrintService.h"
#include "core/platform/PlatformFailure.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/PrintService.h"
#include "core/platform/SecureStore.h"
#include "core/platform/TrayService.h"
#include "core/platform/UrlLauncher.h"
#include "core/platform/WindowManager.h"
#include "host/RegisterPlugins.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakePlatformServices.h"
#include "support/fakes/FakeUrlLauncher.h"

#include <QMainWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace quoven;
using namespace quoven::test;

namespace {

// A print dialog that prints at once, counting what it was given.
struct CountingPrinter final : PrintService
{
    // Static because the printer is created by the factory and owned by the service, out of the
    // test's reach. The values therefore outlive each instance and must be reset before use.
    static inline int made = 0;
    static inline QStringList printed;
    QCoro::Task<PrintOutcome> print(PrintDocument document) override
    {
        printed << document.name;
        co_return PrintOutcome::printed;
    }
};

// Puts the library's own print dialog back, whatever the test did.
struct RestoresDesktopPrinting
{
    // A failing QCOMPARE or QVERIFY returns from the test function at once; a destructor still
    // runs then, where a last statement would be skipped.
    ~RestoresDesktopPrinting()
    {
        provideDesktopPrintService([](QWidget *parent) -> std::unique_ptr<PrintService> {
            return std::make_unique<DesktopPrintService>(parent);
        });
    }
};

}  // namespace

class PlatformServicesTest : public QObject
{
    Q_OBJECT

private slots:
    // Sends QStandardPaths to test locations, so that services using them do not touch the user's
    // own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void hostRegistersTheTenPluginsFirstInTheirOrder()
    {
        const QStringList tenPlugins{
            QStringLiteral("file_selector"), QStringLiteral("secure_store"), QStringLiteral("save_image"),
            QStringLiteral("location"),      QStringLiteral("print"),        QStringLiteral("screen_info"),
            QStringLiteral("share"),         QStringLiteral("tray"),         QStringLiteral("url_launcher"),
            QStringLiteral("window_manager")};
        QMainWindow window;
        PlatformServices services;

        registerPlugins(services, window);

        // A modifiable copy, because removeDuplicates() below edits the list in place.
        QStringList order = services.registrationOrder();
        QCOMPARE(order.mid(0, 10), tenPlugins);
        QCOMPARE(PlatformServices::hostPluginOrder(), tenPlugins);
        // The ten names must not turn up again among the later registrations.
        for (const QString &later : order.mid(10))
            QVERIFY2(!tenPlugins.contains(later), qPrintable(later));
        // removeDuplicates() returns how many entries it dropped, so zero means each name was
        // registered once.
        QCOMPARE(order.removeDuplicates(), 0);
        QVERIFY(services.isRegistered(QStringLiteral("preferences")));
        QCOMPARE(services.windowManager().mainWindow(), &window);
    }

    void missingServiceAnswersHarmlesslyAndLogsOnce()
    {
        PlatformServices services;
        const QRegularExpression line(QStringLiteral("^\\[platform\\] no URL launcher"));

        // The expected warning is consumed by the first call; failOnWarning then turns a repeat
        // into a failure.
        QTest::ignoreMessage(QtWarningMsg, line);
        QVERIFY(!runTask(services.urlLauncher().openUrl(QUrl(QStringLiteral("https://quoven.example/")))));
        QTest::failOnWarning(line);
        QVERIFY(!runTask(services.urlLauncher().openUrl(QUrl(QStringLiteral("https://quoven.example/")))));

        // Repeated lookups give the same object, so a caller may keep the reference.
        QCOMPARE(&services.urlLauncher(), &services.urlLauncher());
        // Handing out a substitute does not count as registering the service.
        QVERIFY(!services.isRegistered(QStringLiteral("url_launcher")));
        QVERIFY(services.registrationOrder().isEmpty());
    }

    void missingStandInsOfResultsFailInsteadOfPretending()
    {
        PlatformServices services;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[platform\\] no printing")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[platform\\] no tray")));

        // Printing has to throw, since a normal return would let the caller believe that a
        // document was printed; the tray can say no through its bool.
        QVERIFY_THROWS_EXCEPTION(PlatformFailure,
                                 runTask(services.print().print(PrintDocument{QStringLiteral("Document"), QPageSize(QPageSize::A4), {}})));
        QVERIFY(!services.tray().show());
    }

    // The host's print service makes the dialog's service with the first
    // print, once, and hands it each document; where the dialog's code
    // cannot be had (the program's module is missing), printing fails.
    void deferredPrintingMakesTheDialogOnFirstPrint()
    {
        // Declared before the factory is replaced, so that each way out of the test puts the real
        // one back.
        const RestoresDesktopPrinting restore;
        CountingPrinter::made = 0;
        CountingPrinter::printed.clear();
        // The count is taken in the factory, not in print(), so it measures how many printers are
        // made.
        provideDesktopPrintService([](QWidget *) -> std::unique_ptr<PrintService> {
            ++CountingPrinter::made;
            return std::make_unique<CountingPrinter>();
        });
        DeferredPrintService service(nullptr);
        // Building the deferred service alone must not call the factory.
        QCOMPARE(CountingPrinter::made, 0);
        QCOMPARE(runTask(service.print(PrintDocument{QStringLiteral("Receipt 1"), QPageSize(QPageSize::A4), {}})),
                 PrintOutcome::printed);
        QCOMPARE(runTask(service.print(PrintDocument{QStringLiteral("Receipt 2"), QPageSize(QPageSize::A4), {}})),
                 PrintOutcome::printed);
        // Two documents but one printer: the second print reuses the first one's.
        QCOMPARE(CountingPrinter::made, 1);
        QCOMPARE(CountingPrinter::printed, (QStringList{QStringLiteral("Receipt 1"), QStringLiteral("Receipt 2")}));

        provideDesktopPrintService(nullptr);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[module\\] không nạp được quoven_print")));
        // A new service is needed here, because the earlier one already holds its printer and has
        // no reason to ask the factory again.
        DeferredPrintService without(nullptr);
        QVERIFY_THROWS_EXCEPTION(PlatformFailure,
                                 runTask(without.print(PrintDocument{QStringLiteral("Receipt"), QPageSize(QPageSize::A4), {}})));
    }

    void missingSecureStoreKeepsSecretsInMemory()
    {
        PlatformServices services;
        // The warning is needed because a secret held only in memory does not survive the program.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[auth\\] no secure store")));

        runTask(services.secureStore().write(QStringLiteral("refresh_token"), QStringLiteral("r-1")));
        QCOMPARE(runTask(services.secureStore().read(QStringLiteral("refresh_token"))), std::optional(QStringLiteral("r-1")));
    }

    void laterRegistrationReplacesAStandIn()
    {
        PlatformServices services;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[platform\\] no URL launcher")));
        // The reference is taken before the replacement, as a long-lived caller might do, and is
        // used again afterwards.
        UrlLauncher &standIn = services.urlLauncher();
        QVERIFY(!runTask(standIn.openUrl(QUrl(QStringLiteral("https://quoven.example/")))));

        auto fake = std::make_unique<FakeUrlLauncher>();
        // The raw pointer has to be taken before the move, which empties the unique_ptr; the
        // object then lives as long as the registry keeps it.
        FakeUrlLauncher *launcher = fake.get();
        services.setUrlLauncher(std::move(fake));

        QCOMPARE(&services.urlLauncher(), static_cast<UrlLauncher *>(launcher));
        QVERIFY(!runTask(standIn.openUrl(QUrl(QStringLiteral("https://quoven.example/")))));  // still alive
        // Only the real launcher is listed; the substitute used earlier left no entry.
        QCOMPARE(services.registrationOrder(), QStringList{QStringLiteral("url_launcher")});
    }

    void fakeRegistryHandsOutItsFakes()
    {
        FakePlatform fake = makeFakePlatformServices();
        // Moving the bundle must leave its raw fake pointers aimed at the objects the registry
        // owns, since tests receive it by value and use both.
        FakePlatform moved = std::move(fake);

        QCOMPARE(&moved.services.urlLauncher(), static_cast<UrlLauncher *>(moved.urlLauncher));
        QCOMPARE(moved.services.registrationOrder().mid(0, 2),
                 (QStringList{QStringLiteral("file_selector"), QStringLiteral("secure_store")}));
    }
};

QUOVEN_TEST(PlatformServicesTest)
#include "PlatformServicesTest.moc"
