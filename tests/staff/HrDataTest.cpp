#include "core/net/HttpFailure.h"
#include "core/net/NetTestKit.h"
#include "core/state/AwaitProviderData.h"
#include "staff/EmployeeFile.h"
#include "staff/HrProviders.h"
#include "staff/HrRepository.h"
#include "staff/OwnEmployee.h"
#include "staff/StaffRepository.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

namespace {

const QString positionsRoute = QStringLiteral("/stores/{id}/hr/positions");
const QString positionRowsRoute = QStringLiteral("/stores/{id}/hr/positions/{positionId}/permissions");

// A permission reply with two rows: orders is allowed and carries the given customized flag, menu
// is refused and has no such flag. Read as granted keys this gives just orders, because a refused
// row doesn't count.
QJsonObject rowsReply(bool customized)
{
    return QJsonObject{{QStringLiteral("permissions"),
                        QJsonArray{QJsonObject{{QStringLiteral("permission"), QStringLiteral("orders")},
                                               {QStringLiteral("allowed"), true},
                                               {QStringLiteral("customized"), customized}},
                                   QJsonObject{{QStringLiteral("permission"), QStringLiteral("menu")},
                                               {QStringLiteral("allowed"), false}}}}};
}

// The HTTP status of a failure; 0 for any other kind.
int httpStatusOf(std::exception_ptr error)
{
    // An exception_ptr can't be inspected directly; rethrowing it is how its type and status are
    // reached.
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure &failure) {
        return failure.status;
    } catch (...) {
    }
    return 0;
}

}  // namespace

// The HR lists and the employee file against the stand-in: the requests
// each provider sends, what it reads, its value without a store, and the
// maps derived from the positions and their permission rows.
class HrDataTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;

    // Gives the real path with the sample store's id, as it appears in the request log. The route
    // constants above hold placeholders and serve to register answers.
    QString hr(const QString &rest) const { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    // The placeholder stands for whichever position was asked for, so the result covers the row
    // requests of all positions in the order they were sent.
    QList<RecordedRequest> rowRequests() const
    {
        return f->server.requestsTo(QStringLiteral("GET"), hr(QStringLiteral("/positions/{p}/permissions")));
    }
    // Six positions; `withoutKeys` lack their granted keys, `withoutFlag`
    // their own-settings flag.
    void servePositions(const QStringList &withoutKeys, const QStringList &withoutFlag)
    {
        // The ids run from p-1 to p-6. A position named in a list lacks the field altogether,
        // which is different from an empty list or false: the absence is what makes the rows
        // matter.
        QJsonArray list;
        for (int n = 1; n <= 6; ++n) {
            const QString id = QStringLiteral("p-%1").arg(n);
            QJsonObject position{{QStringLiteral("id"), id}, {QStringLiteral("name"), id}};
            if (!withoutKeys.contains(id))
                position.insert(QStringLiteral("permissions"), QJsonArray{QStringLiteral("tables")});
            // True for p-2 alone, so a test can tell a flag that was read from a default of false.
            if (!withoutFlag.contains(id))
                position.insert(QStringLiteral("has_own_permissions"), n == 2);
            list.append(position);
        }
        // Takes the place of the sample store's own answer, so it has to be called after init()
        // has installed the routes and before positions are loaded.
        f->server.on(QStringLiteral("GET"), positionsRoute, Reply::json(list));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // A key is status, department and search text, separated by bars. Empty parts leave no
    // parameter behind: "ON_LEAVE||an" becomes status=ON_LEAVE&q=an, and an empty key sends no
    // query at all.
    void employeesQueryPerKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("length");
        QTest::newRow("everyone") << "" << "" << 12;
        QTest::newRow("active") << "ACTIVE" << "status=ACTIVE" << 8;
        QTest::newRow("one department") << "|dep-phuc-vu" << "department_id=dep-phuc-vu" << 3;
        QTest::newRow("on leave named an") << "ON_LEAVE||an" << "status=ON_LEAVE&q=an" << 1;
        // The text is sent as typed, in lower case, and still finds three employees.
        QTest::newRow("code in any case") << "||nv01" << "q=nv01" << 3;
        // Unescaped, the plus could be read as a blank and the ampersand would start a new
        // parameter. They must go out as %2B and %26.
        QTest::newRow("plus and ampersand stay") << "||a+b&c" << "q=a%2Bb%26c" << 0;
    }
    void employeesQueryPerKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, query);
        QFETCH(int, length);
        signInSampleOwner(*f, *store);
        const auto employees = settle(awaitProviderData(*f->container, employeesProvider(key)));
        QVERIFY(employees);
        QCOMPARE(employees->size(), length);
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("GET"), hr(QStringLiteral("/employees")));
        QCOMPARE(sent.size(), 1);
        // Compared fully encoded, because a decoded form would hide whether the escapes were sent.
        QCOMPARE(sent.first().query.toString(QUrl::FullyEncoded), query);
    }

    void sampleListsRead()
    {
        signInSampleOwner(*f, *store);
        const auto positions = settle(awaitProviderData(*f->container, positionsProvider));
        QVERIFY(positions);
        QCOMPARE(positions->size(), 7);
        const auto departments = settle(awaitProviderData(*f->container, departmentsProvider));
        QVERIFY(departments);
        QCOMPARE(departments->size(), 5);
        // The sum has to be above zero to show that the head counts are read from the reply and
        // not left at a default.
        qint64 heads = 0;
        for (const Department &department : *departments)
            heads += department.headCount;
        QVERIFY(heads > 0);
        const auto accounts = settle(awaitProviderData(*f->container, staffAccountsProvider));
        QVERIFY(accounts);
        // Checks the order as well as the content: the owner comes first, the manager second.
        QCOMPARE(accounts->first().role, QStringLiteral("OWNER"));
        QCOMPARE(accounts->at(1).email, SampleStore::managerEmail());
    }

    void withoutStoreNothingIsSent()
    {
        // The second argument is the store id; left empty, it gives a signed-in owner without a
        // store.
        f->signIn(owner(QStringLiteral("acc-owner-1"), QString()));
        ProviderContainer &c = *f->container;
        // The count is the exception here: it settles at 0, while the lists below stay in the
        // loading state and report neither data nor an error.
        QCOMPARE(settle(awaitProviderData(c, expiringDocsCountProvider)), std::optional<int>(0));
        QVERIFY(c.read(positionsProvider).isLoading);
        QVERIFY(c.read(departmentsProvider).isLoading);
        QVERIFY(c.read(employeesProvider(QString())).isLoading);
        QVERIFY(c.read(positionPermissionsProvider(QStringLiteral("pos-bep"))).isLoading);
        QVERIFY(c.read(positionGrantedPermissionsProvider).isLoading);
        QVERIFY(c.read(employeeHistoryProvider(QStringLiteral("emp-002"))).isLoading);
        QVERIFY(c.read(employeeContractsProvider(QStringLiteral("emp-002"))).isLoading);
        // Requests go out asynchronously, so the state and the log are checked again after the
        // event loop has had time to send something.
        QVERIFY(roundTrip(*f));
        QVERIFY(c.read(positionsProvider).isLoading);
        QVERIFY(f->server.requests().isEmpty());
    }

    void emptyIdsSendNothing()
    {
        signInSampleOwner(*f, *store);
        ProviderContainer &c = *f->container;
        // With a store but an empty id the provider completes with an empty list, unlike the case
        // without a store, where it keeps loading.
        const auto rows = settle(awaitProviderData(c, positionPermissionsProvider(QString())));
        QVERIFY(rows && rows->isEmpty());
        const auto events = settle(awaitProviderData(c, employeeHistoryProvider(QString())));
        QVERIFY(events && events->isEmpty());
        QVERIFY(f->server.requests().isEmpty());
    }

    void ownEmployee_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("failWith");  // 0: the stand-in answers
        QTest::addColumn<QString>("code");  // "" for none; "error" for a failure
        QTest::newRow("the owner's record") << SampleStore::ownerEmail() << 0 << "NV001";
        QTest::newRow("the manager's record") << SampleStore::managerEmail() << 0 << "NV002";
        // Having no employee record is a successful answer with an empty value, so this row must
        // not end up as an error.
        QTest::newRow("new store's owner has none") << SampleStore::newStoreOwnerEmail() << 0 << "";
        QTest::newRow("a server error stays one") << SampleStore::ownerEmail() << 500 << "error";
    }
    void ownEmployee()
    {
        QFETCH(QString, email);
        QFETCH(int, failWith);
        QFETCH(QString, code);
        // Queued before sign-in, so that the first load already meets it. Several failures are
        // needed because a failing GET is sent again, and a good answer on a retry would turn this
        // row into a success.
        if (failWith)
            f->server.failNext(3, Reply::error(failWith, QStringLiteral("INTERNAL")), QStringLiteral("/me/employee"));
        signInSampleAccount(*f, *store, email);
        // Started without waiting, because the clock has to be moved while the load is under way.
        Pending<std::optional<Employee>> load(futureOf(*f->container, ownEmployeeProvider));
        // A failing GET is retried after a pause on the app's clock.
        QVERIFY(QTest::qWaitFor([&] {
            // Each poll moves the app's clock on by a second, so the pause before a retry passes
            // without the test sitting through it.
            f->clock.advance(std::chrono::milliseconds(1000));
            return load.isDone();
        }));
        if (code == u"error") {
            QVERIFY(load.error());
            return;
        }
        QVERIFY(!load.error());
        // An absent record is turned into an empty code here, which is what the new store's row
        // expects.
        QCOMPARE(load.value() ? load.value()->employeeCode : QString(), code);
        if (code == u"NV001") {
            QVERIFY(load.value()->nationalId.isEmpty());
            // The record points back to the login account it belongs to.
            QCOMPARE(load.value()->staffId, QStringLiteral("acc-owner-1"));
        }
    }

    void ownEmployeeIsNoneSignedOut()
    {
        signInSampleOwner(*f, *store);
        // Two optionals are nested: the outer one says the load succeeded, the inner one that
        // there is a record. Loading a real record first shows that signing out clears it.
        QVERIFY(*settle(awaitProviderData(*f->container, ownEmployeeProvider)));
        f->signOut();
        const auto none = settle(awaitProviderData(*f->container, ownEmployeeProvider));
        // The outer optional must hold a value: signed out is an answer of "none", not a failed
        // load.
        QVERIFY(none);
        QCOMPARE(*none, std::nullopt);
    }

    void employeeFileReads()
    {
        signInSampleOwner(*f, *store);
        ProviderContainer &c = *f->container;
        const auto events = settle(awaitProviderData(c, employeeHistoryProvider(QStringLiteral("emp-002"))));
        QVERIFY(events);
        QStringList types;
        for (const EmployeeHistoryEvent &event : *events)
            types << event.type;
        // Compares the order too: the hire comes before the promotion.
        QCOMPARE(types, QStringList({QStringLiteral("HIRE"), QStringLiteral("PROMOTION")}));
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), hr(QStringLiteral("/employees/emp-002/events"))).size(), 1);
        // Papers and contracts come later; a null body is an empty list too.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/employees/{employeeId}/documents"),
                     Reply::raw("null", "application/json"));
        const auto documents = settle(awaitProviderData(c, employeeDocumentsProvider(QStringLiteral("emp-002"))));
        QVERIFY(documents && documents->isEmpty());
        const auto contracts = settle(awaitProviderData(c, employeeContractsProvider(QStringLiteral("emp-002"))));
        QVERIFY(contracts);
        // An id the server doesn't know makes the load fail. It doesn't turn into an empty
        // history, as the empty id does.
        const auto unknown = settle(awaitProviderData(c, employeeHistoryProvider(QStringLiteral("emp-999"))));
        QVERIFY(!unknown);
    }

    void grantedKeysFetchRowsFourAtATime()
    {
        signInSampleOwner(*f, *store);
        // Only p-3 lacks its keys, yet rows are requested for all six positions; the test counts
        // on that to see two slices, of four and two.
        servePositions({QStringLiteral("p-3")}, {});
        // The first slice's answers are held back so that the next slice can
        // be seen waiting for them.
        int answered = 0;
        // The counter delays the first four answers by 400 ms and lets the last two through at
        // once.
        f->server.on(QStringLiteral("GET"), positionRowsRoute, [&answered](const RecordedRequest &) {
            ++answered;
            return Reply::json(rowsReply(false)).withDelay(answered <= 4 ? 400 : 0);
        });
        Pending<PerPosition<QSet<QString>>> load(futureOf(*f->container, positionGrantedPermissionsProvider));
        QTRY_COMPARE(rowRequests().size(), 4);
        // A fifth would have gone out with the first four.
        QVERIFY(roundTrip(*f));
        QCOMPARE(rowRequests().size(), 4);
        QVERIFY(load.waitDone(5000));
        QVERIFY(!load.error());
        QCOMPARE(rowRequests().size(), 6);
        QStringList order;
        // The path ends in the position id followed by "permissions", so the second part from the
        // end is the id.
        for (const RecordedRequest &request : rowRequests())
            order << request.path.section(u'/', -2, -2);
        QCOMPARE(order.mid(0, 4), QStringList({"p-1", "p-2", "p-3", "p-4"}));
        const PerPosition<QSet<QString>> granted = load.value();
        QCOMPARE(granted.entries.size(), 6);
        // The position's own keys win over the fetched rows: p-1 keeps tables, although its rows
        // would have given orders. In the next check p-3 has no keys, so its rows decide.
        QCOMPARE(granted.value(QStringLiteral("p-1")), std::optional<QSet<QString>>({QStringLiteral("tables")}));
        QCOMPARE(granted.value(QStringLiteral("p-3")), std::optional<QSet<QString>>({QStringLiteral("orders")}));
    }

    void ownSettingsFlagsNeedNoRows()
    {
        signInSampleOwner(*f, *store);
        // All six positions carry the flag, so the map can be built from the list and no row
        // request may follow.
        servePositions({}, {});
        const auto custom = settle(awaitProviderData(*f->container, positionHasCustomPermissionsProvider));
        QVERIFY(custom);
        QCOMPARE(custom->value(QStringLiteral("p-2")), std::optional<bool>(true));
        QCOMPARE(custom->value(QStringLiteral("p-1")), std::optional<bool>(false));
        QVERIFY(rowRequests().isEmpty());
    }

    void aRefusedPositionHasNoValue()
    {
        signInSampleOwner(*f, *store);
        // Two positions lack the flag and depend on their rows. One gets an answer below, the
        // other a refusal.
        servePositions({}, {QStringLiteral("p-1"), QStringLiteral("p-5")});
        f->server.on(QStringLiteral("GET"), positionRowsRoute, [](const RecordedRequest &request) {
            if (request.param(QStringLiteral("positionId")) == u"p-5")
                return Reply::error(403, QStringLiteral("FORBIDDEN"));
            // Says customized for whoever asks, so p-3 reading false further down proves that its
            // own flag was used and not this reply.
            return Reply::json(rowsReply(true));
        });
        const auto custom = settle(awaitProviderData(*f->container, positionHasCustomPermissionsProvider));
        QVERIFY(custom);
        QCOMPARE(custom->value(QStringLiteral("p-1")), std::optional<bool>(true));
        // A refusal leaves this one position without a value, and the rest of the map still loads.
        // It keeps its entry, which is why the size below is six and not five.
        QCOMPARE(custom->value(QStringLiteral("p-5")), std::nullopt);
        QCOMPARE(custom->value(QStringLiteral("p-3")), std::optional<bool>(false));
        QCOMPARE(custom->entries.size(), 6);
    }

    void aMisshapenRowsReplyFailsTheMap()
    {
        signInSampleOwner(*f, *store);
        servePositions({QStringLiteral("p-2")}, {});
        // An array where an object with "permissions" is expected. Unlike a 403, which costs one
        // position its value, a reply of the wrong shape fails the whole load.
        f->server.on(QStringLiteral("GET"), positionRowsRoute, Reply::json(QJsonArray{}));
        QVERIFY(!settle(awaitProviderData(*f->container, positionGrantedPermissionsProvider)));
    }

    void managerWithoutHrReadIsRefused()
    {
        store->account(SampleStore::managerEmail())->permissions = QStringList{QStringLiteral("orders")};
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        // Pending keeps the exception, which settle() would reduce to an empty result, and the
        // status has to be read from it.
        Pending<QList<Employee>> load(futureOf(*f->container, employeesProvider(QString())));
        QVERIFY(load.waitDone(5000));
        QCOMPARE(httpStatusOf(load.error()), 403);
    }
};

QUOVEN_TEST(HrDataTest)
#include "HrDataTest.moc"
