#include "attendance/ShiftWrites.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/HttpFailure.h"
#include "core/net/ApiPath.h"
#include "core/net/NetTestKit.h"
#include "core/session/SessionHolder.h"
#include "staff/HrRepository.h"
#include "support/RunTask.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleTimePay.h"
#include "ui/dates/StoreTime.h"

#include <QTest>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

// The roster's writes against the stand-in: the statuses the server answers
// reach the caller as failures, a second bulk run makes nothing new, and an
// empty id is refused before anything is sent.
class RosterWritesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;

    std::shared_ptr<HrRepository> repository() const { return f->container->read(hrRepositoryProvider); }
    std::shared_ptr<ApiClient> client() const { return f->container->read(apiClientProvider); }
    static int statusOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const HttpFailure &failure) {
            return failure.status;
        }
        return 200;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        signInSampleOwner(*f, *store);
    }
    void cleanup()
    {
        store.reset();
        f.reset();
    }

    void templateWritesAndTheirRefusals()
    {
        const QString storeId = SampleStore::storeId();
        ShiftTemplate shift;
        shift.name = QStringLiteral("Ca tối");
        shift.startTime = QStringLiteral("18:00");
        shift.endTime = QStringLiteral("23:00");
        QCOMPARE(statusOf([&] { runTask(createShiftTemplate(repository(), storeId, shift)); }), 200);
        const QList<standin::RecordedRequest> posts =
            f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/stores/%1/hr/shifts").arg(storeId));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().body, shift.toJsonText());
        shift.name = QStringLiteral("  ");
        QCOMPARE(statusOf([&] { runTask(createShiftTemplate(repository(), storeId, shift)); }), 400);
        shift.name = QStringLiteral("Ca tối");
        shift.startTime = QStringLiteral("sáu giờ");
        QCOMPARE(statusOf([&] { runTask(updateShiftTemplate(repository(), storeId, QStringLiteral("sh-gay"), shift)); }), 400);
        // Shifts from today on use the morning template.
        QCOMPARE(statusOf([&] { runTask(deleteShiftTemplate(repository(), storeId, QStringLiteral("sh-sang"))); }), 409);
        const qsizetype sent = f->server.requests().size();
        QVERIFY_THROWS_EXCEPTION(InvalidPathSegment, runTask(deleteShiftTemplate(repository(), storeId, QString())));
        QVERIFY_THROWS_EXCEPTION(InvalidPathSegment, runTask(deleteAssignment(repository(), storeId, QString())));
        QCOMPARE(f->server.requests().size(), sent);
    }

    void bulkRunsTwiceWithoutDuplicates()
    {
        const QDate monday = storeToday().addDays(1 - storeToday().dayOfWeek()).addDays(21);
        const BulkAssignRequest request{{QStringLiteral("emp-003"), QStringLiteral("emp-005")}, QStringLiteral("sh-gay"),
                                        monday, monday.addDays(6), {1, 3}};
        QCOMPARE(runTask(bulkAssignShifts(client(), SampleStore::storeId(), request)), 4);
        QCOMPARE(runTask(bulkAssignShifts(client(), SampleStore::storeId(), request)), 0);
        BulkAssignRequest unknown = request;
        unknown.employeeIds = {QStringLiteral("emp-999")};
        QCOMPARE(statusOf([&] { runTask(bulkAssignShifts(client(), SampleStore::storeId(), unknown)); }), 400);
        QCOMPARE(statusOf([&] { runTask(deleteAssignment(repository(), SampleStore::storeId(), QStringLiteral("as-none"))); }), 404);
    }

    void theServerRefusesWithoutOperate()
    {
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        const QDate monday = storeToday().addDays(1 - storeToday().dayOfWeek());
        const BulkAssignRequest request{{QStringLiteral("emp-003")}, QStringLiteral("sh-gay"), monday, monday, {}};
        // The sample manager holds "hr.operate"; a store that takes it away
        // is answered 403 whatever the page shows.
        standin::SampleStore::Account *manager = store->account(SampleStore::managerEmail());
        QVERIFY(manager);
        manager->permissions.removeAll(QStringLiteral("hr.operate"));
        QCOMPARE(statusOf([&] { runTask(bulkAssignShifts(client(), SampleStore::storeId(), request)); }), 403);
    }
};

QUOVEN_TEST(RosterWritesTest)
#include "RosterWritesTest.moc"
