/*
 * Runs readDeviceLocation against scripted location services and checks the position, the error
 * and the calls it leads to. FakeLocationService records what it was asked, so a row can pin the
 * exact point where the read stops; SilentLocationService stalls one step so that the read's own
 * time limit must end it. Reads that may fail are held in a Pending, and locationErrorOf turns
 * their stored exception into a comparable error value. Time comes from a virtual clock installed
 * before each test, so the long limits pass without real waiting. The last test checks the
 * sentence for each error in Vietnamese and English.
 */
#include "core/errors/StoreLocationException.h"
#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "store/DeviceLocation.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakeLocationService.h"

#include <QTest>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;

namespace {

// A location service whose answers never come (a hung service).
class SilentLocationService final : public LocationService
{
public:
    // With both flags false the service and permission questions are answered at once, and the
    // read gets as far as currentPosition, which hangs regardless. That is how the "no fix in 20
    // s" row is made.
    bool hangService = false;
    bool hangPermission = false;
    QCoro::Task<bool> isServiceEnabled() override
    {
        if (hangService)
            co_await appClock().delay(1h);
        co_return true;
    }
    QCoro::Task<LocationPermission> checkPermission() override
    {
        if (hangPermission)
            co_await appClock().delay(1h);
        co_return LocationPermission::always;
    }
    QCoro::Task<LocationPermission> requestPermission() override { co_return LocationPermission::always; }
    QCoro::Task<GeoPosition> currentPosition(std::chrono::milliseconds) override
    {
        // One hour of virtual time is far beyond the longest limit tested, 20 s, so the reader's
        // limit ends the wait and not this answer.
        co_await appClock().delay(1h);
        co_return GeoPosition{};
    }
};

// Rethrows the stored exception to get at its real type. A read without an error and a read that
// failed with some other exception both give nullopt, so either one fails a comparison with an
// expected error.
std::optional<StoreLocationError> locationErrorOf(const Pending<DevicePosition> &pending)
{
    try {
        if (pending.error())
            std::rethrow_exception(pending.error());
    } catch (const StoreLocationException &e) {
        return e.error();
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

// Reading the PC's position through the location service: the three ways it
// fails, their sentences, and the time limits.
class DeviceLocationTest : public QObject
{
    Q_OBJECT

    VirtualClock clock;

private Q_SLOTS:
    // The clock is a member shared by all the tests, so the tests measure time from where it
    // stands and not from zero.
    void init() { clock.install(); }

    void position()
    {
        FakeLocationService service;
        const DevicePosition p = settle(readDeviceLocation(service));
        QCOMPARE(p, (DevicePosition{10.7769, 106.7009}));
        // The service itself is given 15 s for a fix, less than the 20 s after which the read
        // gives up on a silent service (see timeLimits).
        QCOMPARE(service.lastTimeLimit, 15000ms);
        // The fake grants the position without a prompt here, so asking for permission would be a
        // needless interruption.
        QVERIFY(!service.calls.contains(QStringLiteral("requestPermission")));
    }

    void failures_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("permission");
        QTest::addColumn<int>("afterRequest");
        QTest::addColumn<bool>("hasPosition");
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("calls");
        const int allowed = int(LocationPermission::whileInUse);
        const int denied = int(LocationPermission::denied);
        const int refusedForGood = int(LocationPermission::deniedForever);
        // Permission and position are both good in this row, so the error can come from the
        // disabled service alone, and the call list proves that nothing was asked after it.
        QTest::newRow("service off") << false << allowed << allowed << true << int(StoreLocationError::serviceOff)
                                     << QStringList{"isServiceEnabled"};
        QTest::newRow("prompt refused") << true << denied << denied << true << int(StoreLocationError::denied)
                                        << QStringList{"isServiceEnabled", "checkPermission", "requestPermission"};
        // The answer after a request is set to allowed on purpose: if the read did ask again, it
        // would get a position instead of the denied error.
        QTest::newRow("refused for good, not asked again")
            << true << refusedForGood << allowed << true << int(StoreLocationError::denied)
            << QStringList{"isServiceEnabled", "checkPermission"};
        // The longest path: denied at first, allowed after the request, then a position call that
        // has nothing to give. It ends as failed, not denied, because the permission was granted.
        QTest::newRow("prompt granted, no fix") << true << denied << allowed << false << int(StoreLocationError::failed)
                                                << QStringList{"isServiceEnabled", "checkPermission", "requestPermission",
                                                               "currentPosition"};
    }
    void failures()
    {
        QFETCH(bool, enabled);
        QFETCH(int, permission);
        QFETCH(int, afterRequest);
        QFETCH(bool, hasPosition);
        QFETCH(int, error);
        QFETCH(QStringList, calls);
        FakeLocationService service;
        service.enabled = enabled;
        service.permission = LocationPermission(permission);
        service.permissionAfterRequest = LocationPermission(afterRequest);
        if (!hasPosition)
            service.position.reset();
        Pending<DevicePosition> pending(readDeviceLocation(service));
        QVERIFY(pending.waitDone());
        QCOMPARE(locationErrorOf(pending), std::optional<StoreLocationError>(StoreLocationError(error)));
        QCOMPARE(service.calls, calls);
    }

    void timeLimits_data()
    {
        QTest::addColumn<bool>("hangService");
        QTest::addColumn<bool>("hangPermission");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<int>("error");
        // A hung question is reported like a negative answer to it: no reply on the service counts
        // as serviceOff, no reply on the permission as denied.
        QTest::newRow("service question") << true << false << 5000 << int(StoreLocationError::serviceOff);
        QTest::newRow("permission question") << false << true << 5000 << int(StoreLocationError::denied);
        QTest::newRow("no fix in 20 s") << false << false << 20000 << int(StoreLocationError::failed);
    }
    void timeLimits()
    {
        QFETCH(bool, hangService);
        QFETCH(bool, hangPermission);
        QFETCH(int, limitMs);
        QFETCH(int, error);
        SilentLocationService service;
        service.hangService = hangService;
        service.hangPermission = hangPermission;
        Pending<DevicePosition> pending(readDeviceLocation(service));
        // The read must have set its timer before time moves. Advancing earlier would start the
        // limit late, and the millisecond checks below would no longer fit.
        QVERIFY(clock.waitForTimers(1));
        // Checks the limit from both sides: with 5000 the read must still be waiting at 4999 ms
        // and be over after 1 ms more.
        clock.advance(std::chrono::milliseconds(limitMs - 1));
        // Lets a continuation that is already due run first, otherwise a read that ended too early
        // could still look unfinished.
        QCoreApplication::processEvents();
        QVERIFY(!pending.isDone());
        clock.advance(1ms);
        QVERIFY(pending.waitDone());
        QCOMPARE(locationErrorOf(pending), std::optional<StoreLocationError>(StoreLocationError(error)));
    }

    void sentences_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::newRow("serviceOff") << int(StoreLocationError::serviceOff)
                                    << "Hãy bật dịch vụ vị trí (GPS) để dùng tính năng này."
                                    << "Turn on location services to use this.";
        QTest::newRow("denied") << int(StoreLocationError::denied)
                                << "Bị từ chối quyền vị trí. Vui lòng nhập toạ độ thủ công."
                                << "Location permission denied. Enter coordinates manually instead.";
        // This error has no advice of its own and uses the general sentence.
        QTest::newRow("failed") << int(StoreLocationError::failed) << "Đã có lỗi xảy ra" << "Something went wrong";
    }
    void sentences()
    {
        QFETCH(int, error);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        QCOMPARE(storeLocationErrorText(StoreLocationError(error), AppLocalizationsVi()), vi);
        QCOMPARE(storeLocationErrorText(StoreLocationError(error), AppLocalizationsEn()), en);
    }
};

QUOVEN_TEST(DeviceLocationTest)
#include "DeviceLocationTest.moc"
