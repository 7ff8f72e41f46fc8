#include "core/net/NetTestKit.h"
#include "core/platform/GeoClueLocation.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quoven;
using namespace quoven::test;

// The desktop location service without a bus to reach it: off, nothing
// granted, no position; never a hang or a crash.
class GeoClueLocationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutABusTheServiceIsOff()
    {
        GeoClueLocation location(QStringLiteral("quoven-owner"), QDBusConnection(QStringLiteral("quoven-no-bus")));
        QCOMPARE(settle(location.isServiceEnabled()), false);
        QCOMPARE(settle(location.checkPermission()), LocationPermission::denied);
        Pending<GeoPosition> position(location.currentPosition(std::chrono::milliseconds(100)));
        QVERIFY(position.waitDone());
        QVERIFY(position.error());
    }
};

QUOVEN_TEST(GeoClueLocationTest)
#include "GeoClueLocationTest.moc"
