#include "attendance/ShiftWrites.h"
#include "core/errors/FriendlyError.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/HttpFailure.h"
#include "core/net/ApiPath.h"
#include "core/net/NetTestKit.h"
#include "core/session/SessionHolder.h"
#include "core/texts/AppTexts.h"
#include "staff/HrRepository.h"
#include "support/RunTask.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/standin/FailNextSwitch.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleTimePay.h"
#include "ui/dates/StoreTime.h"

#include <QJsonObject>
#include <QTest>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;

// The roster's writes against the stand-in: the statuses the server answers
// reach the caller as failures, a second bulk run makes nothing new, and an
// empty id is refused before anything is sent; a refusal reads as what the
// server said, never as a network failure.
class RosterWritesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;

    // Both readers go to the current fixture's container at each call, so they work only between
    // init() and cleanup().
    std::shared_ptr<HrRepository> repository() const { return f->container->read(hrRepositoryProvider); }
    std::shared_ptr<ApiClient> client() const { return f->container->read(apiClientProvider); }
    // A call that returns without throwing counts as 200; no real status is read then. Exceptions
    // of other types pass through to the test.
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
    // Qt Test runs this before each test and each data row. The order matters: the store needs the
    // fixture's server, and signing in needs both.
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
        // The store goes first because it was built on the fixture's server.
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
        // The recorded request shows what was sent: one POST, whose body is exactly the template's
        // own JSON text.
        const QList<standin::RecordedRequest> posts =
            f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/stores/%1/hr/shifts").arg(storeId));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().body, shift.toJsonText());
        // Two blanks are not an empty string, yet the name is refused.
        shift.name = QStringLiteral("  ");
        QCOMPARE(statusOf([&] { runTask(createShiftTemplate(repository(), storeId, shift)); }), 400);
        // The good name comes back first, so the unreadable start time is the one thing left to
        // refuse.
        shift.name = QStringLiteral("Ca tối");
        shift.startTime = QStringLiteral("sáu giờ");
        QCOMPARE(statusOf([&] { runTask(updateShiftTemplate(repository(), storeId, QStringLiteral("sh-gay"), shift)); }), 400);
        // Shifts from today on use the morning template.
        QCOMPARE(statusOf([&] { runTask(deleteShiftTemplate(repository(), storeId, QStringLiteral("sh-sang"))); }), 409);
        // The count is taken after the requests above. Both empty ids must throw and leave it
        // unchanged, which shows that the path check comes before sending.
        const qsizetype sent = f->server.requests().size();
        QVERIFY_THROWS_EXCEPTION(InvalidPathSegment, runTask(deleteShiftTemplate(repository(), storeId, QString())));
        QVERIFY_THROWS_EXCEPTION(InvalidPathSegment, runTask(deleteAssignment(repository(), storeId, QString())));
        QCOMPARE(f->server.requests().size(), sent);
    }

    void bulkRunsTwiceWithoutDuplicates()
    {
        // Qt numbers the days from Monday as 1 to Sunday as 7, so adding 1 - dayOfWeek() steps
        // back to this week's Monday: from a Wednesday (3) that is -2 days. Another 21 days gives
        // the Monday three weeks ahead.
        const QDate monday = storeToday().addDays(1 - storeToday().dayOfWeek()).addDays(21);
        // Two employees on two weekdays within a single week make 2 x 2 = 4 assignments.
        const BulkAssignRequest request{{QStringLiteral("emp-003"), QStringLiteral("emp-005")}, QStringLiteral("sh-gay"),
                                        monday, monday.addDays(6), {1, 3}};
        QCOMPARE(runTask(bulkAssignShifts(client(), SampleStore::storeId(), request)), 4);
        // The result counts newly made assignments, so the same request gives 0 once all four
        // exist.
        QCOMPARE(runTask(bulkAssignShifts(client(), SampleStore::storeId(), request)), 0);
        BulkAssignRequest unknown = request;
        // The copy differs only in its employees, so the 400 comes from the unknown id.
        unknown.employeeIds = {QStringLiteral("emp-999")};
        QCOMPARE(statusOf([&] { runTask(bulkAssignShifts(client(), SampleStore::storeId(), unknown)); }), 400);
        // This id is not empty, so it passes the path check and the server gets to answer 404.
        QCOMPARE(statusOf([&] { runTask(deleteAssignment(repository(), SampleStore::storeId(), QStringLiteral("as-none"))); }), 404);
    }

    // The permission is removed after signing in, so the expected 403 depends on the server
    // checking the account at the request, not on what held at sign-in.
    void theServerRefusesWithoutOperate()
    {
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        const QDate monday = storeToday().addDays(1 - storeToday().dayOfWeek());
        const BulkAssignRequest request{{QStringLiteral("emp-003")}, QStringLiteral("sh-gay"), monday, monday, {}};
        // The sample manager holds "hr.operate"; a store that takes it away
        // is answered 403 whatever the page shows.
        standin::SampleStore::Account *manager = store->account(SampleStore::managerEmail());
        // QVERIFY leaves the test on a null account, before the pointer is used. The pointer
        // reaches the store's own account, so the change below is what the server sees.
        QVERIFY(manager);
        manager->permissions.removeAll(QStringLiteral("hr.operate"));
        QCOMPARE(statusOf([&] { runTask(bulkAssignShifts(client(), SampleStore::storeId(), request)); }), 403);
    }

    // The demo's failing-route switch refuses the roster's bulk request; the
    // sentence is the one the roster's result dialog shows for it.
    void anAnsweredBulkRefusalReadsAsTheServersAnswer_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("sentence");
        // Qt Test turns a plain character literal into a QString when it is streamed into a row,
        // so "vi" fits the QString column.
        QTest::newRow("vi 400") << "vi" << 400 << QStringLiteral("Yêu cầu không hợp lệ.");
        QTest::newRow("vi 403") << "vi" << 403 << QStringLiteral("Bạn không có quyền thực hiện thao tác này.");
        QTest::newRow("vi 404") << "vi" << 404 << QStringLiteral("Không tìm thấy dữ liệu này.");
        QTest::newRow("vi 409") << "vi" << 409
                                << QStringLiteral("Dữ liệu vừa thay đổi nên chưa lưu được. Hãy tải lại rồi thử lại.");
        // Both 422 rows expect the status number inside the sentence; the 500 rows expect a
        // general one without it.
        QTest::newRow("vi 422") << "vi" << 422 << QStringLiteral("Máy chủ từ chối yêu cầu (mã 422).");
        QTest::newRow("vi 500") << "vi" << 500 << QStringLiteral("Đã có lỗi xảy ra");
        QTest::newRow("en 400") << "en" << 400 << QStringLiteral("The request is not valid.");
        QTest::newRow("en 403") << "en" << 403 << QStringLiteral("You don't have permission to do this.");
        QTest::newRow("en 404") << "en" << 404 << QStringLiteral("This item was not found.");
        QTest::newRow("en 409") << "en" << 409
                                << QStringLiteral("The data changed meanwhile, so this was not saved. Reload and try again.");
        QTest::newRow("en 422") << "en" << 422 << QStringLiteral("The server refused the request (status 422).");
        QTest::newRow("en 500") << "en" << 500 << QStringLiteral("Something went wrong");
    }
    void anAnsweredBulkRefusalReadsAsTheServersAnswer()
    {
        QFETCH(QString, language);
        QFETCH(int, status);
        QFETCH(QString, sentence);
        // The language is set before the failure is turned into text, because appTextsOf() reads
        // from the same container.
        runTask(setAppLocale(*f->container, AppLocale(language)));
        // A second server takes the control request, so arming the fault is not itself a request
        // to the server under test.
        standin::StandInServer control;
        QVERIFY(control.listen());
        standin::installFailNextSwitch(control, f->server);
        const QString storeId = SampleStore::storeId();
        // The path has to be the one the bulk call posts to, or the fault stays unused. A count of
        // 1 covers the single call below.
        const QJsonObject fault{{QStringLiteral("path"), QStringLiteral("/stores/%1/hr/assignments/bulk").arg(storeId)},
                                {QStringLiteral("status"), status},
                                {QStringLiteral("count"), 1}};
        runTask(ApiClient::createBare(control.baseUrl())->post(QStringLiteral("/control/fail-next"), fault));

        const QDate monday = storeToday().addDays(1 - storeToday().dayOfWeek()).addDays(28);
        const BulkAssignRequest request{{QStringLiteral("emp-003")}, QStringLiteral("sh-gay"), monday, monday, {}};
        QString shown;
        // Stays 0 if nothing is thrown, and no row has status 0, so a fault that did not fire
        // fails the first comparison below.
        int answered = 0;
        try {
            runTask(bulkAssignShifts(client(), storeId, request));
        } catch (const HttpFailure &failure) {
            answered = failure.status;
            // std::current_exception() is null once the handler is left, so the text has to be
            // built here.
            shown = friendlyError(std::current_exception(), appTextsOf(*f->container));
        }
        QCOMPARE(answered, status);
        QCOMPARE(shown, sentence);
    }
};

QUOVEN_TEST(RosterWritesTest)
#include "RosterWritesTest.moc"
