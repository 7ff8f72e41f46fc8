#include "core/platform/DesktopUrlLauncher.h"
#include "support/TestRegistry.h"

#include <QRegularExpression>
#include <QTest>

using namespace quoven;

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
        QTest::newRow("scheme in capitals") << QStringLiteral("HTTPS://QUOVEN.EXAMPLE/") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("data") << QStringLiteral("data:text/html,<b>x</b>") << false;
        QTest::newRow("mailto") << QStringLiteral("mailto:owner@quoven.example") << false;
        QTest::newRow("custom scheme") << QStringLiteral("ms-settings:privacy") << false;
        QTest::newRow("no host") << QStringLiteral("https:///path") << false;
        QTest::newRow("relative") << QStringLiteral("/terms") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void onlyWebAddressesReachTheBrowser()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        QList<QUrl> seen;
        DesktopUrlLauncher launcher([&seen](const QUrl &url) {
            seen.append(url);
            return true;
        });
        if (!opened)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[platform\\] refused")));

        QCOMPARE(launcher.openUrl(QUrl(address)), opened);
        QCOMPARE(seen.size(), opened ? 1 : 0);
    }

    void browserRefusalIsReported()
    {
        DesktopUrlLauncher launcher([](const QUrl &) { return false; });
        QVERIFY(!launcher.openUrl(QUrl(QStringLiteral("https://quoven.example/"))));
    }
};

QUOVEN_TEST(UrlLauncherTest)
#include "UrlLauncherTest.moc"
