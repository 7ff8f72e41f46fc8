#include "support/RunTask.h"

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

class PlatformServicesTest : public QObject
{
    Q_OBJECT

private slots:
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

        QStringList order = services.registrationOrder();
        QCOMPARE(order.mid(0, 10), tenPlugins);
        QCOMPARE(PlatformServices::hostPluginOrder(), tenPlugins);
        for (const QString &later : order.mid(10))
            QVERIFY2(!tenPlugins.contains(later), qPrintable(later));
        QCOMPARE(order.removeDuplicates(), 0);
        QVERIFY(services.isRegistered(QStringLiteral("preferences")));
        QCOMPARE(services.windowManager().mainWindow(), &window);
    }

    void missingServiceAnswersHarmlesslyAndLogsOnce()
    {
        PlatformServices services;
        const QRegularExpression line(QStringLiteral("^\\[platform\\] no URL launcher"));

        QTest::ignoreMessage(QtWarningMsg, line);
        QVERIFY(!services.urlLauncher().openUrl(QUrl(QStringLiteral("https://quoven.example/"))));
        QTest::failOnWarning(line);
        QVERIFY(!services.urlLauncher().openUrl(QUrl(QStringLiteral("https://quoven.example/"))));

        QCOMPARE(&services.urlLauncher(), &services.urlLauncher());
        QVERIFY(!services.isRegistered(QStringLiteral("url_launcher")));
        QVERIFY(services.registrationOrder().isEmpty());
    }

    void missingStandInsOfResultsFailInsteadOfPretending()
    {
        PlatformServices services;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[platform\\] no printing")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[platform\\] no tray")));

        QVERIFY_THROWS_EXCEPTION(PlatformFailure,
                                 runTask(services.print().print(PrintDocument{QStringLiteral("Document"), QPageSize(QPageSize::A4), {}})));
        QVERIFY(!services.tray().show());
    }

    void missingSecureStoreKeepsSecretsInMemory()
    {
        PlatformServices services;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[auth\\] no secure store")));

        runTask(services.secureStore().write(QStringLiteral("refresh_token"), QStringLiteral("r-1")));
        QCOMPARE(runTask(services.secureStore().read(QStringLiteral("refresh_token"))), std::optional(QStringLiteral("r-1")));
    }

    void laterRegistrationReplacesAStandIn()
    {
        PlatformServices services;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[platform\\] no URL launcher")));
        UrlLauncher &standIn = services.urlLauncher();
        QVERIFY(!standIn.openUrl(QUrl(QStringLiteral("https://quoven.example/"))));

        auto fake = std::make_unique<FakeUrlLauncher>();
        FakeUrlLauncher *launcher = fake.get();
        services.setUrlLauncher(std::move(fake));

        QCOMPARE(&services.urlLauncher(), static_cast<UrlLauncher *>(launcher));
        QVERIFY(!standIn.openUrl(QUrl(QStringLiteral("https://quoven.example/"))));  // still alive
        QCOMPARE(services.registrationOrder(), QStringList{QStringLiteral("url_launcher")});
    }

    void fakeRegistryHandsOutItsFakes()
    {
        FakePlatform fake = makeFakePlatformServices();
        FakePlatform moved = std::move(fake);

        QCOMPARE(&moved.services.urlLauncher(), static_cast<UrlLauncher *>(moved.urlLauncher));
        QCOMPARE(moved.services.registrationOrder().mid(0, 2),
                 (QStringList{QStringLiteral("file_selector"), QStringLiteral("secure_store")}));
    }
};

QUOVEN_TEST(PlatformServicesTest)
#include "PlatformServicesTest.moc"
