#include "core/net/HttpFailure.h"
#include "core/net/NetTestKit.h"
#include "core/state/AwaitProviderData.h"
#include "payroll/EmployeeSalaryConfig.h"
#include "payroll/PositionPay.h"
#include "staff/HrRepository.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::SampleStore;

namespace {

// Gives a write that returns nothing a comparable result. 200 stands for "did not throw" and isn't
// read from the reply, while a refused write gives the status its HttpFailure carries. An
// exception of another type passes through to the caller.
QCoro::Task<int> statusOf(QCoro::Task<> write)
{
    try {
        // A QCoro task can't be copied, so it is moved on; the parameter lives in this coroutine's
        // frame while the write runs.
        co_await std::move(write);
    } catch (const HttpFailure &failure) {
        co_return failure.status;
    }
    co_return 200;
}

// Sets the id and leaves the other fields at their defaults. Ids are read as Latin-1, so keep them
// ASCII.
Position positionWithId(const char *id)
{
    Position position;
    position.id = QString::fromLatin1(id);
    return position;
}

}  // namespace

// An employee's pay set-up and a position's pay against the stand-in: the
// requests and bodies sent, what is read back, and who may write.
class PaySetUpRequestsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on f->server, so it must not outlive f. Declared after f, it is also destroyed first
    // if cleanup() hasn't run.
    std::unique_ptr<SampleStore> store;

    // `rest` is appended as it stands and must begin with a slash.
    QString hr(const QString &rest) const { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    std::shared_ptr<HrRepository> repository() { return f->container->read(hrRepositoryProvider); }

private Q_SLOTS:
    // Qt Test calls this before each data row as well as each plain test, so the recorded requests
    // start afresh and a check for exactly one request holds per row.
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    // The store goes before the fixture whose server it was given. Events still queued by the
    // teardown are then delivered here and not in the middle of the next row.
    void cleanup()
    {
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // emp-005 has a rate of its own, 26000; emp-003 has none and reads as 0, not as the position's
    // rate.
    void ownRateAndFollowingThePosition_data()
    {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<qlonglong>("rate");
        QTest::addColumn<QString>("mode");
        QTest::newRow("own hourly rate") << "emp-005" << 26000LL << "HOUR";
        QTest::newRow("follows the position") << "emp-003" << 0LL << "HOUR";
    }
    void ownRateAndFollowingThePosition()
    {
        QFETCH(QString, employee);
        QFETCH(qlonglong, rate);
        QFETCH(QString, mode);
        signInSampleOwner(*f, *store);
        const EmployeeSalaryConfig config =
            settle(fetchEmployeeSalaryConfig(repository(), SampleStore::storeId(), employee));
        QCOMPARE(config.salaryRate, rate);
        QCOMPARE(config.salaryMode, mode);
        // One fetch must cost exactly one GET, so a repeated request fails the row even when the
        // values are right.
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), hr("/employees/" + employee + "/salary-components")).size(),
                 1);
    }

    void saveSendsTheBodyAndIsReadBack()
    {
        signInSampleOwner(*f, *store);
        EmployeeSalaryConfig config;
        config.salaryRate = 9500000;
        config.salaryMode = QStringLiteral("MONTH");
        config.deductAbsent = true;
        config.otRatePerHour = 40000;
        // The ticked components travel as a separate argument; config.componentIds is still empty
        // when the save is made.
        const QStringList ticked{QStringLiteral("sc-an-trua")};
        QCOMPARE(settle(statusOf(saveEmployeeSalaryConfig(repository(), SampleStore::storeId(),
                                                          QStringLiteral("emp-003"), config, ticked))),
                 200);
        const QList<RecordedRequest> sent =
            f->server.requestsTo(QStringLiteral("PUT"), hr("/employees/emp-003/salary-components"));
        QCOMPARE(sent.size(), 1);
        // Compared byte for byte, so key order and the lack of spaces count. A body built through
        // QJsonObject would have its keys sorted and fail here.
        QCOMPARE(sent.first().body,
                 QByteArray(R"({"salary_rate":9500000,"salary_mode":"MONTH","deduct_absent":true,)"
                            R"("ot_rate_per_hour":40000,"component_ids":["sc-an-trua"]})"));
        // The fetched config carries the saved component ids, so the expected one needs them
        // before the whole structs are compared.
        config.componentIds = ticked;
        QCOMPARE(settle(fetchEmployeeSalaryConfig(repository(), SampleStore::storeId(), QStringLiteral("emp-003"))),
                 config);
    }

    // `write` packs a call as kind:id:argument. "rate:pos-thu-ngan:27000" splits into the kind,
    // the position id and the rate. The trailing colon in "config:emp-999:" matters: it yields an
    // empty third part, which the config branch reads.
    void refusedWrites_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown item id") << "owner" << "config:emp-003:sc-none" << 400;
        QTest::newRow("unknown employee") << "owner" << "config:emp-999:" << 404;
        QTest::newRow("manager's own pay") << "manager" << "config:emp-002:" << 403;
        QTest::newRow("manager's position rate") << "manager" << "rate:pos-thu-ngan:27000" << 403;
        QTest::newRow("rate over the limit") << "owner" << "rate:pos-thu-ngan:100000001" << 400;
        QTest::newRow("unknown position") << "owner" << "rate:pos-none:27000" << 404;
        QTest::newRow("clear for an unknown position") << "owner" << "clear:pos-none:" << 404;
    }
    void refusedWrites()
    {
        QFETCH(QString, who);
        QFETCH(QString, write);
        QFETCH(int, status);
        // A name other than "owner" signs in as the manager.
        if (who == u"owner")
            signInSampleOwner(*f, *store);
        else
            signInSampleAccount(*f, *store, SampleStore::managerEmail());
        const QStringList parts = write.split(u':');
        const QString storeId = SampleStore::storeId();
        // A plain lambda called on the spot, not a coroutine: it returns the task it gets from the
        // save function. Adding co_await or co_return would make its reference captures live on in
        // a lambda object that is already gone.
        QCoro::Task<> task = [&]() -> QCoro::Task<> {
            if (parts.at(0) == u"config") {
                // An empty third part means no components. Without this test the list would hold
                // one empty id.
                const QStringList ids = parts.at(2).isEmpty() ? QStringList{} : QStringList{parts.at(2)};
                return saveEmployeeSalaryConfig(repository(), storeId, parts.at(1), EmployeeSalaryConfig{}, ids);
            }
            if (parts.at(0) == u"rate")
                return savePositionPayRate(repository(), storeId, parts.at(1), QStringLiteral("HOUR"),
                                           parts.at(2).toLongLong(), 0);
            // Reached by "clear", and by a kind that matches neither branch above.
            return clearPositionPayRate(repository(), storeId, parts.at(1));
        }();
        QCOMPARE(settle(statusOf(std::move(task))), status);
    }

    void positionRateSetAndCleared()
    {
        signInSampleOwner(*f, *store);
        const QString storeId = SampleStore::storeId();
        QCOMPARE(settle(statusOf(savePositionPayRate(repository(), storeId, QStringLiteral("pos-phu-bep"),
                                                     QStringLiteral("SHIFT"), 180000, 25000))),
                 200);
        const QList<RecordedRequest> put = f->server.requestsTo(QStringLiteral("PUT"), hr("/positions/pos-phu-bep/salary"));
        QCOMPARE(put.size(), 1);
        QCOMPARE(put.first().body, QByteArray(R"({"salary_mode":"SHIFT","salary_rate":180000,"ot_rate_per_hour":25000})"));
        // Waits for the positions provider first, then searches the list it gave, so a lookup
        // doesn't depend on what was loaded before.
        const auto find = [this](const char *id) -> std::optional<Position> {
            const auto positions = settle(awaitProviderData(*f->container, positionsProvider));
            return quoven::findPositionById(*f->container, QString::fromLatin1(id), positions);
        };
        // This is the first load of the positions in this test and it comes after the save, so no
        // invalidate is needed yet.
        QCOMPARE(find("pos-phu-bep")->salaryRate, std::optional<qint64>(180000));

        QCOMPARE(settle(statusOf(clearPositionPayRate(repository(), storeId, QStringLiteral("pos-phu-bep")))), 200);
        const QList<RecordedRequest> cleared =
            f->server.requestsTo(QStringLiteral("DELETE"), hr("/positions/pos-phu-bep/salary"));
        QCOMPARE(cleared.size(), 1);
        QVERIFY(cleared.first().body.isEmpty());
        // The provider still holds the list loaded above, with 180000 in it; invalidating makes
        // the next find() load anew. A cleared rate must read back as no value, not as 0.
        f->container->invalidate(positionsProvider);
        QCOMPARE(find("pos-phu-bep")->salaryRate, std::nullopt);
    }

    void findsPositionById_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("givenList");
        // Either an id or id:name. "p-1:first" also checks the name, which tells the two positions
        // sharing p-1 apart.
        QTest::addColumn<QString>("found");  // "" for none
        QTest::newRow("in the given list") << "p-2" << true << "p-2";
        QTest::newRow("first of two with the id") << "p-1" << true << "p-1:first";
        // This id exists among the loaded positions, as a later row shows, but a given list is
        // searched alone, with no falling back.
        QTest::newRow("not in the given list") << "pos-thu-ngan" << true << "";
        QTest::newRow("empty id") << "" << true << "";
        QTest::newRow("in the loaded positions") << "pos-thu-ngan" << false << "pos-thu-ngan";
        QTest::newRow("unknown among the loaded") << "pos-none" << false << "";
    }
    void findsPositionById()
    {
        QFETCH(QString, id);
        QFETCH(bool, givenList);
        QFETCH(QString, found);
        signInSampleOwner(*f, *store);
        // Loads the positions for the rows without a list, which look among them.
        QVERIFY(settle(awaitProviderData(*f->container, positionsProvider)));
        // Left unset, it sends the lookup to the loaded positions.
        std::optional<QList<Position>> list;
        if (givenList) {
            Position first = positionWithId("p-1");
            first.name = QStringLiteral("first");
            Position second = positionWithId("p-1");
            second.name = QStringLiteral("second");
            list = QList<Position>{first, positionWithId("p-2"), second};
        }
        const std::optional<Position> position = quoven::findPositionById(*f->container, id, list);
        if (found.isEmpty()) {
            QCOMPARE(position, std::nullopt);
            return;
        }
        QVERIFY(position);
        const QStringList expected = found.split(u':');
        QCOMPARE(position->id, expected.at(0));
        if (expected.size() > 1)
            QCOMPARE(position->name, expected.at(1));
    }

    // The lookup doesn't load anything itself: with the positions not yet asked for it finds none
    // and sends no GET.
    void findPositionWithoutLoadedPositions()
    {
        signInSampleOwner(*f, *store);
        QCOMPARE(quoven::findPositionById(*f->container, QStringLiteral("pos-thu-ngan")), std::nullopt);
        QVERIFY(f->server.requestsTo(QStringLiteral("GET"), hr("/positions")).isEmpty());
    }
};

QUOVEN_TEST(PaySetUpRequestsTest)
#include "PaySetUpRequestsTest.moc"
