#include "core/net/NetTestKit.h"
#include "core/refresh/AppResetList.h"
#include "reports/StaffActivityProviders.h"
#include "shell/home/StoreLiveRefresh.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

using namespace quoven;
using namespace quoven::test;
using namespace std::chrono_literals;
using standin::Reply;
using standin::SampleStore;

// The activity requests against the stand-in: the query each key sends, no
// request without a store or a staff id, replies of the wrong shape, the cut
// reply, the refusal without "orders", the key order of the details, and the
// live refresh.
class StaffActivityRequestsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on f->server, so it has to go before f. cleanup keeps that order, and so does
    // declaring it after f when the members are destroyed.
    std::unique_ptr<SampleStore> store;

    QString activitiesPath() const { return QStringLiteral("/stores/%1/staff-activities").arg(SampleStore::storeId()); }
    template<class T>
    Pending<T> &finish(Pending<T> &pending)
    {
        // The outcome of the wait is not looked at here, so callers have to assert on the returned
        // Pending to notice a load that did not settle.
        stepClockUntil(*f, [&] { return pending.isDone(); }, 40);
        return pending;
    }
    QList<standin::RecordedRequest> sent() const { return f->server.requestsTo(QStringLiteral("GET"), activitiesPath()); }
    static QString storeDate(int daysBack)
    {
        // The day is taken at UTC+7, not at UTC: at 18:30 UTC on 16 December it is already 01:30
        // on the 17th there, so daysBack 0 gives the 17th and daysBack 6 the 11th.
        return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(7 * 3600)).date().addDays(-daysBack).toString(Qt::ISODate);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // storeDate reads the system clock, so the fixture's clock starts at the same time to keep
        // both on one day.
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

    // A log key is from|to and an employee key is id|from|to. Parts left off the end count as
    // empty, and an empty bound is left out of the query, so acc-staff-1|2026-12-01 sends from and
    // staff_id but no to.
    void keySendsQuery_data()
    {
        QTest::addColumn<bool>("employee");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("query");
        QTest::newRow("log range") << false << "2026-12-01|2026-12-16" << "from=2026-12-01&to=2026-12-16";
        QTest::newRow("log no bounds") << false << "|" << "";
        QTest::newRow("log without bar is two empty bounds") << false << "2026-12-01" << "";
        QTest::newRow("log only to") << false << "|2026-12-16" << "to=2026-12-16";
        QTest::newRow("employee range") << true << "acc-staff-1|2026-12-01|2026-12-16"
                                        << "from=2026-12-01&to=2026-12-16&staff_id=acc-staff-1";
        QTest::newRow("employee alone") << true << "acc-staff-1" << "staff_id=acc-staff-1";
        QTest::newRow("employee only from") << true << "acc-staff-1|2026-12-01" << "from=2026-12-01&staff_id=acc-staff-1";
    }
    void keySendsQuery()
    {
        QFETCH(bool, employee);
        QFETCH(QString, key);
        QFETCH(QString, query);
        signInSampleOwner(*f, *store);
        // Replaces the sample store's own reply. An empty object reads as a log without
        // activities, so the load ends without error and only the query matters.
        f->server.on(QStringLiteral("GET"), activitiesPath(), Reply::json(QJsonObject{}));
        if (employee) {
            Pending<QList<StaffActivity>> load(futureOf(*f->container, employeeActivityProvider(key)));
            QVERIFY(!finish(load).error());
        } else {
            Pending<StaffActivityLog> load(futureOf(*f->container, staffActivityLogProvider(key)));
            QVERIFY(!finish(load).error());
        }
        // Checked before first(), which needs a non-empty list. The query is then compared as
        // text, so the order from, to, staff_id counts too.
        QCOMPARE(sent().size(), 1);
        QCOMPARE(sent().first().query.toString(QUrl::FullyDecoded), query);
    }

    void noRequestWithoutStoreOrStaff()
    {
        f->signIn(owner(QStringLiteral("acc-owner-1"), QString()));
        Pending<StaffActivityLog> log(futureOf(*f->container, staffActivityLogProvider(QStringLiteral("a|b"))));
        QVERIFY(finish(log).isDone());
        QVERIFY(log.value().activities.isEmpty());
        QVERIFY(!log.value().truncated);
        Pending<QList<StaffActivity>> employee(
            futureOf(*f->container, employeeActivityProvider(QStringLiteral("acc-staff-1|a|b"))));
        // Gives a wrongly sent request time to reach the server, so that the empty request list
        // means something.
        QVERIFY(roundTrip(*f));
        QVERIFY(!employee.isDone());
        QVERIFY(f->server.requests().isEmpty());

        // With a store, an empty staff id still asks nothing.
        signInSampleOwner(*f, *store);
        Pending<QList<StaffActivity>> nobody(
            futureOf(*f->container, employeeActivityProvider(QStringLiteral("|2026-12-01|2026-12-16"))));
        QVERIFY(finish(nobody).isDone());
        QVERIFY(!nobody.error());
        QVERIFY(nobody.value().isEmpty());
        QVERIFY(finish(employee).isDone());
        // The waiting account's load asked (and the log, which reloads for
        // the store); the empty staff id did not.
        QStringList staffIds;
        for (const standin::RecordedRequest &request : sent()) {
            // Only the load with the empty staff id has this end date; the other two keys end in
            // b, so this value would give its request away.
            QVERIFY(request.queryValue(QStringLiteral("to")) != u"2026-12-16");
            staffIds.append(request.queryValue(QStringLiteral("staff_id")));
        }
        QVERIFY(staffIds.contains(QStringLiteral("acc-staff-1")));
    }

    // Both bodies are valid JSON, so the failure has to come from reading the reply's shape and
    // not from parsing its text.
    void wrongShapeFails_data()
    {
        QTest::addColumn<QJsonValue>("body");
        QTest::newRow("activities not a list") << QJsonValue(QJsonObject{{"activities", QJsonObject{{"a", 1}}}});
        QTest::newRow("list body") << QJsonValue(QJsonArray{1, 2});
    }
    void wrongShapeFails()
    {
        QFETCH(QJsonValue, body);
        signInSampleOwner(*f, *store);
        f->server.on(QStringLiteral("GET"), activitiesPath(), Reply::json(body));
        Pending<StaffActivityLog> log(futureOf(*f->container, staffActivityLogProvider(QStringLiteral("a|b"))));
        QVERIFY(finish(log).error());
        Pending<QList<StaffActivity>> employee(
            futureOf(*f->container, employeeActivityProvider(QStringLiteral("acc-staff-1|a|b"))));
        QVERIFY(finish(employee).error());
    }

    // The stand-in's route: newest first, the details in the server's
    // order, one account's own, the cut at 300 and the refusal.
    void standInLog()
    {
        // Its log is read while the busy store runs: one line per request.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QString::arg")));
        signInSampleOwner(*f, *store);
        const QString key = activityRangeKey(storeDate(6), storeDate(0));
        Pending<StaffActivityLog> week(futureOf(*f->container, staffActivityLogProvider(key)));
        const StaffActivityLog log = finish(week).value();
        QVERIFY(log.activities.size() > 40);
        QVERIFY(!log.truncated);
        // A parsed QJsonObject hands out its keys sorted. If the server's order were lost on the
        // way, each key list would equal its sorted copy and this flag would stay false; keys such
        // as to, from set it.
        bool someOutOfOrder = false;
        for (qsizetype i = 1; i < log.activities.size(); ++i) {
            QVERIFY(log.activities.at(i - 1).createdAt >= log.activities.at(i).createdAt);
            QStringList keys;
            for (const auto &entry : log.activities.at(i).metadata)
                keys.append(entry.first);
            QStringList sorted = keys;
            sorted.sort();
            someOutOfOrder = someOutOfOrder || keys != sorted;
        }
        QVERIFY(someOutOfOrder);

        Pending<QList<StaffActivity>> mine(
            futureOf(*f->container, employeeActivityProvider(QStringLiteral("acc-staff-2|") + key)));
        const QList<StaffActivity> own = finish(mine).value();
        QVERIFY(!own.isEmpty());
        for (const StaffActivity &activity : own)
            QCOMPARE(activity.staffName, QString::fromUtf8("Lê Minh Tuấn"));

        Pending<StaffActivityLog> quarter(
            futureOf(*f->container, staffActivityLogProvider(activityRangeKey(storeDate(89), storeDate(0)))));
        const StaffActivityLog cut = finish(quarter).value();
        QVERIFY(cut.truncated);
        QCOMPARE(cut.activities.size(), 300);
    }

    void standInRefusesWithoutOrders_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("orders") << QStringList{QStringLiteral("orders")} << true;
        QTest::newRow("reports alone") << QStringList{QStringLiteral("reports")} << false;
    }
    void standInRefusesWithoutOrders()
    {
        QFETCH(QStringList, permissions);
        QFETCH(bool, allowed);
        // Set before signing in, so the account's session starts with these permissions.
        store->account(SampleStore::managerEmail())->permissions = permissions;
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        Pending<StaffActivityLog> log(futureOf(*f->container, staffActivityLogProvider(QStringLiteral("|"))));
        QCOMPARE(!finish(log).error(), allowed);
    }

    void liveOrderEventsReloadTheLog()
    {
        signInSampleOwner(*f, *store);
        StoreLiveRefresh live(*f->container);
        const QString key = activityRangeKey(storeDate(0), storeDate(0));
        // Keeps the provider watched, so that invalidating it leads to a new load. The first load
        // has to finish and be counted before the event, or the second request could not be told
        // from it.
        auto watching = f->container->listen(staffActivityLogProvider(key), [](const auto &) {}, true);
        QVERIFY(QTest::qWaitFor([&] { return f->container->read(staffActivityLogProvider(key)).hasValue(); }));
        QCOMPARE(sent().size(), 1);
        live.invalidateOrderLists();
        QVERIFY(QTest::qWaitFor([&] { return sent().size() == 2; }));
    }

    void bothAreOnTheResetList()
    {
        // The list holds addresses, so this checks for these very providers.
        QVERIFY(appResetList().contains(&staffActivityLogProvider));
        QVERIFY(appResetList().contains(&employeeActivityProvider));
    }
};

QUOVEN_TEST(StaffActivityRequestsTest)
#include "StaffActivityRequestsTest.moc"
