#include "attendance/LeaveWrites.h"
#include "core/net/ApiPath.h"
#include "core/net/HttpFailure.h"
#include "core/net/NetTestKit.h"
#include "core/session/SessionHolder.h"
#include "staff/HrRepository.h"
#include "support/RunTask.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleTimePay.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

// The leave page's writes against the stand-in: what the server refuses
// reaches the caller as a failure, a second decision is refused, the
// defaults add nothing twice, and an empty id is refused before anything is
// sent.
class LeaveWritesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;

    std::shared_ptr<HrRepository> repository() const { return f->container->read(hrRepositoryProvider); }
    static QString storeId() { return SampleStore::storeId(); }
    // 200 here means that nothing was thrown, not that this exact status came back. Only
    // HttpFailure is caught; another exception passes through and fails the test.
    static int statusOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const HttpFailure &failure) {
            return failure.status;
        }
        return 200;
    }
    QJsonObject requestRow(const QString &id) const
    {
        for (const QJsonValue &row : standin::sampleTimePayOf(*store).leaveRequests)
            if (row.toObject().value(QStringLiteral("id")).toString() == id)
                return row.toObject();
        return {};
    }
    static LeaveType typeNamed(const QString &id, const QString &name)
    {
        LeaveType type;
        type.id = id;
        type.name = name;
        return type;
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
    // The store was built on the fixture's server, so it goes first.
    void cleanup()
    {
        store.reset();
        f.reset();
    }

    // The steps build on each other: lv-1 is approved once and then refuses both kinds of
    // decision, while lv-2 stays open until a rejection with a reason goes through.
    void decisionsAndTheirRefusals()
    {
        QCOMPARE(statusOf([&] { runTask(approveLeaveRequest(repository(), storeId(), QStringLiteral("lv-1"))); }), 200);
        QCOMPARE(requestRow(QStringLiteral("lv-1")).value(QStringLiteral("status")).toString(), QStringLiteral("APPROVED"));
        // Decided once: a second decision is refused, as after a colleague's.
        QCOMPARE(statusOf([&] { runTask(approveLeaveRequest(repository(), storeId(), QStringLiteral("lv-1"))); }), 409);
        QCOMPARE(statusOf([&] {
                     runTask(rejectLeaveRequest(repository(), storeId(), QStringLiteral("lv-1"), QStringLiteral("Trễ")));
                 }),
                 409);
        // A reason of blanks only counts as none. The refusal leaves lv-2 undecided, or the next
        // call would get 409 instead of 200.
        QCOMPARE(statusOf([&] { runTask(rejectLeaveRequest(repository(), storeId(), QStringLiteral("lv-2"), QStringLiteral(" "))); }),
                 400);
        QCOMPARE(statusOf([&] {
                     runTask(rejectLeaveRequest(repository(), storeId(), QStringLiteral("lv-2"), QStringLiteral("Trùng ca")));
                 }),
                 200);
        const QJsonObject rejected = requestRow(QStringLiteral("lv-2"));
        QCOMPARE(rejected.value(QStringLiteral("status")).toString(), QStringLiteral("REJECTED"));
        QCOMPARE(rejected.value(QStringLiteral("decision_note")).toString(), QStringLiteral("Trùng ca"));
        QCOMPARE(statusOf([&] { runTask(approveLeaveRequest(repository(), storeId(), QStringLiteral("lv-none"))); }), 404);
    }

    void typeWritesAndTheirRefusals()
    {
        QJsonArray &types = standin::sampleTimePayOf(*store).leaveTypes;
        // The last argument says that the type is new, so the empty id is no obstacle and the
        // blank name is what gets refused.
        QCOMPARE(statusOf([&] { runTask(saveLeaveType(repository(), storeId(), typeNamed({}, QStringLiteral("  ")), true)); }),
                 400);
        // Requests use the annual type; the retired one is free to go.
        QCOMPARE(statusOf([&] { runTask(deleteLeaveType(repository(), storeId(), QStringLiteral("lt-nam"))); }), 409);
        QCOMPARE(statusOf([&] { runTask(deleteLeaveType(repository(), storeId(), QStringLiteral("lt-bu"))); }), 200);
        QCOMPARE(statusOf([&] { runTask(createDefaultLeaveTypes(repository(), storeId())); }), 200);
        // Taken after the first call, which may add types; the second call must leave the size as
        // it is.
        const qsizetype afterFirst = types.size();
        QCOMPARE(statusOf([&] { runTask(createDefaultLeaveTypes(repository(), storeId())); }), 200);
        QCOMPARE(types.size(), afterFirst);
    }

    // Replaces the owner's session with a manager who may only read. The write functions are
    // called directly, so the 403 comes from the server's own check and not from a hidden button.
    void theServerChecksTheRights()
    {
        SampleStore::Account *manager = store->account(SampleStore::managerEmail());
        QVERIFY(manager);
        manager->permissions = QStringList{QStringLiteral("hr.read")};
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        QCOMPARE(statusOf([&] { runTask(approveLeaveRequest(repository(), storeId(), QStringLiteral("lv-1"))); }), 403);
        QCOMPARE(statusOf([&] {
                     runTask(saveLeaveType(repository(), storeId(), typeNamed(QStringLiteral("lt-om"), QStringLiteral("Ốm")), false));
                 }),
                 403);
        QCOMPARE(statusOf([&] { runTask(createDefaultLeaveTypes(repository(), storeId())); }), 403);
        // The refused approval must not have touched the request.
        QCOMPARE(requestRow(QStringLiteral("lv-1")).value(QStringLiteral("status")).toString(), QStringLiteral("PENDING"));
    }

    // The id becomes part of the path, and an empty one throws while the path is being put
    // together. saveLeaveType needs an id only for an existing type, hence the false in its call.
    void anEmptyIdIsRefusedUnsent()
    {
        // Compared with the count at this point and not with zero, because init has already signed
        // in.
        const qsizetype sent = f->server.requests().size();
        QVERIFY_THROWS_EXCEPTION(InvalidPathSegment, runTask(approveLeaveRequest(repository(), storeId(), QString())));
        QVERIFY_THROWS_EXCEPTION(InvalidPathSegment,
                                 runTask(rejectLeaveRequest(repository(), storeId(), QString(), QStringLiteral("Không"))));
        QVERIFY_THROWS_EXCEPTION(InvalidPathSegment,
                                 runTask(saveLeaveType(repository(), storeId(), typeNamed({}, QStringLiteral("Ốm")), false)));
        QVERIFY_THROWS_EXCEPTION(InvalidPathSegment, runTask(deleteLeaveType(repository(), storeId(), QString())));
        QCOMPARE(f->server.requests().size(), sent);
    }
};

QUOVEN_TEST(LeaveWritesTest)
#include "LeaveWritesTest.moc"
