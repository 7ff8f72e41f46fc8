/*
 * Checks over HTTP how permissions decide what a login can read from the sample store. Every test
 * row starts with a new server and store, takes its tokens straight from the store and sends
 * requests that block until answered. The grant tests write through the owner's routes, then look
 * at the effect from several sides: the status of a guarded route, the login's own permission list
 * and, for the manager, the row the owner sees. Their tokens are issued before the writes and
 * reused after them, so a changed answer means the permission was not fixed when the token was
 * issued.
 */
#include "HttpProbe.h"

#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"
#include "support/standin/StandInServer.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTest>
#include <memory>

using namespace quoven::standin;
using namespace quoven::standin::test;

namespace {
// Given to the store when it is built and sent again by signInPermissions, so both must use the
// same value.
const QString kSamplePassword = QStringLiteral("test-pass-9");
const QString kDemoStorePath = QStringLiteral("/stores/store-demo-1");
}  // namespace

// What the sample store lets a login do, as the real server decides it: the
// pay an employee is set up with, and the permissions the owner grants or
// takes back, which the login holds from its next request on.
class SampleAccessTest : public QObject {
    Q_OBJECT

private:
    QNetworkAccessManager m_network;
    // The store is built on a reference to this server. Members are destroyed in reverse order, so
    // declaring the server first makes it outlive the store.
    std::unique_ptr<StandInServer> m_server;
    std::unique_ptr<SampleStore> m_store;

    // Blocks until the reply finishes or awaitAnswer times out. With no HTTP answer the status is
    // 0, which matches neither the 200 nor the 403 the tests compare with.
    Answer get(const QString &path, const QString &bearer)
    {
        return awaitAnswer(m_network.get(jsonRequest(m_server->url(path), bearer)));
    }
    Answer put(const QString &path, const QJsonObject &body, const QString &bearer)
    {
        return awaitAnswer(m_network.put(jsonRequest(m_server->url(path), bearer), jsonBytes(body)));
    }
    Answer remove(const QString &path, const QString &bearer)
    {
        return awaitAnswer(m_network.deleteResource(jsonRequest(m_server->url(path), bearer)));
    }
    // Asks the store directly, with no sign-in request; the login route is exercised by
    // signInPermissions alone.
    QString tokenOf(const QString &email) { return m_store->issueTokens(email).accessToken; }
    // Serves both the permissions read and the sign-in answer, since each carries its keys in a
    // "permissions" array. An answer without that array gives an empty list.
    static QStringList keysOf(const Answer &answer)
    {
        QStringList keys;
        for (const QJsonValue &key : answer.json().value(QStringLiteral("permissions")).toArray())
            keys.append(key.toString());
        return keys;
    }
    QStringList permissionsOf(const QString &bearer) { return keysOf(get(QStringLiteral("/auth/permissions"), bearer)); }
    // Goes through the login route with the password, so it reads the permissions a new sign-in
    // reports and not those seen through a token issued earlier.
    QStringList signInPermissions(const QString &email)
    {
        return keysOf(awaitAnswer(m_network.post(
            jsonRequest(m_server->url(QStringLiteral("/auth/login"))),
            jsonBytes({{QStringLiteral("email"), email}, {QStringLiteral("password"), kSamplePassword}}))));
    }
    // Finds one key in the list the owner sees for the manager's account, which holds an object
    // for each permission rather than a bare key. Without a match the result is an empty object.
    QJsonObject managerRow(const QString &key, const QString &owner)
    {
        const Answer rows = get(kDemoStorePath + QStringLiteral("/staff/acc-manager-1/permissions"), owner);
        for (const QJsonValue &row : rows.json().value(QStringLiteral("permissions")).toArray()) {
            if (row.toObject().value(QStringLiteral("permission")).toString() == key)
                return row.toObject();
        }
        return {};
    }
    // The tests' witness for the "inventory" key: the route answers 403 to a login without it and
    // 200 to one that holds it.
    int inventoryStatus(const QString &bearer) { return get(kDemoStorePath + QStringLiteral("/inventory/items"), bearer).status; }

private slots:
    // Runs before every test row, so grants and moves made in one row cannot reach the next. A
    // false result from listen() leaves the function before a store is built.
    void init()
    {
        m_server = std::make_unique<StandInServer>();
        QVERIFY(m_server->listen());
        m_store = std::make_unique<SampleStore>(*m_server, kSamplePassword);
        m_store->installAll();
    }

    // The store refers to the server, so it has to go first.
    void cleanup()
    {
        m_store.reset();
        m_server.reset();
    }

    // An employee's pay set-up is pay, as a contract's amount is: only a
    // login that may set pay ("hr.write") reads it, whatever its role.
    void paySetUpIsReadWithThePayPermissionOnly_data()
    {
        // The manager appears twice with a different expected status, and the added permission is
        // all that differs between the two rows. That shows the permission decides, not the role.
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("withPayPermission");
        QTest::addColumn<int>("status");
        QTest::newRow("owner") << "owner@demo.local" << false << 200;
        QTest::newRow("sample manager") << "manager@demo.local" << false << 403;
        QTest::newRow("manager given hr.write") << "manager@demo.local" << true << 200;
    }
    void paySetUpIsReadWithThePayPermissionOnly()
    {
        QFETCH(QString, email);
        QFETCH(bool, withPayPermission);
        QFETCH(int, status);
        // Changes the account inside the store without using a route. The next row gets a new
        // store, so the added key does not carry over.
        if (withPayPermission)
            m_store->account(email)->permissions.append(QStringLiteral("hr.write"));
        const Answer answer = get(kDemoStorePath + QStringLiteral("/hr/employees/emp-005/salary-components"), tokenOf(email));
        QCOMPARE(answer.status, status);
        if (status == 200) {
            // The same figure is searched for in the refused answer below, so the two must change
            // together if the sample pay does.
            QCOMPARE(answer.json().value(QStringLiteral("salary_rate")).toInteger(), 26000);
            QCOMPARE(answer.json().value(QStringLiteral("salary_mode")).toString(), QStringLiteral("HOUR"));
        } else {
            QCOMPARE(answer.errorCode(), QStringLiteral("FORBIDDEN"));
            // A 403 alone would not show that the pay was left out of the body.
            QVERIFY(!answer.body.contains("26000"));
        }
    }

    // The owner grants the sample manager "inventory": the manager's own
    // set holds it at once (the token it already has, the permissions read
    // and the next sign-in), and the stock routes let it in; taken back,
    // and then returned to the default, they refuse it again.
    void aGrantReachesTheLoginsOwnSet()
    {
        // Both tokens are issued once, ahead of any grant, and reused to the end. The manager's
        // checks therefore show changes reaching a token that already exists.
        const QString owner = tokenOf(SampleStore::ownerEmail());
        const QString manager = tokenOf(SampleStore::managerEmail());
        const QString path = kDemoStorePath + QStringLiteral("/staff/acc-manager-1/permissions");
        // Fixes the starting point from all three views, so that the later 200 can be put down to
        // the grant.
        QCOMPARE(inventoryStatus(manager), 403);
        QVERIFY(!permissionsOf(manager).contains(QStringLiteral("inventory")));
        QCOMPARE(managerRow(QStringLiteral("inventory"), owner).value(QStringLiteral("allowed")).toBool(), false);

        QCOMPARE(put(path, {{QStringLiteral("permission"), QStringLiteral("inventory")}, {QStringLiteral("allowed"), true}},
                     owner).status,
                 200);
        QVERIFY(permissionsOf(manager).contains(QStringLiteral("inventory")));
        QCOMPARE(inventoryStatus(manager), 200);
        QVERIFY(signInPermissions(SampleStore::managerEmail()).contains(QStringLiteral("inventory")));
        // Compares the whole object, so a missing or extra field fails just as a wrong value does.
        // The grant leaves the row allowed and customized, with neither from_position nor
        // by_default set.
        QCOMPARE(managerRow(QStringLiteral("inventory"), owner),
                 (QJsonObject{{QStringLiteral("permission"), QStringLiteral("inventory")},
                              {QStringLiteral("allowed"), true},
                              {QStringLiteral("customized"), true},
                              {QStringLiteral("from_position"), false},
                              {QStringLiteral("by_default"), false}}));
        // What it held before stays.
        QVERIFY(permissionsOf(manager).contains(QStringLiteral("hr.read")));

        // Sends an explicit false, which is a setting of its own and differs from the "reset" used
        // further down.
        QCOMPARE(put(path, {{QStringLiteral("permission"), QStringLiteral("inventory")}, {QStringLiteral("allowed"), false}},
                     owner).status,
                 200);
        QVERIFY(!permissionsOf(manager).contains(QStringLiteral("inventory")));
        QCOMPARE(inventoryStatus(manager), 403);
        QVERIFY(!signInPermissions(SampleStore::managerEmail()).contains(QStringLiteral("inventory")));

        // Tries the opposite case: a key the manager has without any grant is switched off for
        // this one login. The reset that follows sends no "allowed" value, so the 200 at the end
        // comes from the default and not from a new grant.
        QCOMPARE(put(path, {{QStringLiteral("permission"), QStringLiteral("reports")}, {QStringLiteral("allowed"), false}},
                     owner).status,
                 200);
        QVERIFY(!permissionsOf(manager).contains(QStringLiteral("reports")));
        QCOMPARE(get(kDemoStorePath + QStringLiteral("/reports/dashboard"), manager).status, 403);
        // Back to the default: a manager's role gives "reports".
        QCOMPARE(put(path, {{QStringLiteral("permission"), QStringLiteral("reports")}, {QStringLiteral("reset"), true}},
                     owner).status,
                 200);
        QVERIFY(permissionsOf(manager).contains(QStringLiteral("reports")));
        QCOMPARE(get(kDemoStorePath + QStringLiteral("/reports/dashboard"), manager).status, 200);
    }

    // A position's default permissions reach every login holding it (the
    // sample manager holds "Quản lý ca"), under what was set for the one
    // login by hand; the position's reset or its deletion takes them back.
    void aPositionsGrantReachesItsHolders_data()
    {
        // Both rows run the same steps and differ just in the last write, which must take the key
        // away either way.
        QTest::addColumn<QString>("end");
        QTest::newRow("position's key reset") << "reset";
        QTest::newRow("position deleted") << "delete";
    }
    void aPositionsGrantReachesItsHolders()
    {
        QFETCH(QString, end);
        const QString owner = tokenOf(SampleStore::ownerEmail());
        const QString manager = tokenOf(SampleStore::managerEmail());
        const QString position = kDemoStorePath + QStringLiteral("/hr/positions/pos-quan-ly-ca");
        // The same body is sent twice, once before the manager's own setting and once after it.
        const QJsonObject grant{{QStringLiteral("permission"), QStringLiteral("inventory")}, {QStringLiteral("allowed"), true}};
        QCOMPARE(inventoryStatus(manager), 403);

        QCOMPARE(put(position + QStringLiteral("/permissions"), grant, owner).status, 200);
        QCOMPARE(inventoryStatus(manager), 200);
        QVERIFY(permissionsOf(manager).contains(QStringLiteral("inventory")));
        // The manager's row names the position as the source, unlike the grant by hand in the test
        // above, where from_position is false.
        QCOMPARE(managerRow(QStringLiteral("inventory"), owner).value(QStringLiteral("from_position")).toBool(), true);

        // Set by hand for the manager, the key stays off whatever the
        // position says.
        const QString account = kDemoStorePath + QStringLiteral("/staff/acc-manager-1/permissions");
        QCOMPARE(put(account, {{QStringLiteral("permission"), QStringLiteral("inventory")}, {QStringLiteral("allowed"), false}},
                     owner).status,
                 200);
        QCOMPARE(inventoryStatus(manager), 403);
        // Repeats the position's grant after the manager's own false. The status stays 403, so the
        // setting for the login wins by rank and not by being the latest write.
        QCOMPARE(put(position + QStringLiteral("/permissions"), grant, owner).status, 200);
        QCOMPARE(inventoryStatus(manager), 403);
        // Drops the manager's own setting. The position's grant is still in place, so the next
        // check gives 200 without another write to the position.
        QCOMPARE(put(account, {{QStringLiteral("permission"), QStringLiteral("inventory")}, {QStringLiteral("reset"), true}},
                     owner).status,
                 200);
        QCOMPARE(inventoryStatus(manager), 200);

        if (end == u"reset")
            QCOMPARE(put(position + QStringLiteral("/permissions"),
                         {{QStringLiteral("permission"), QStringLiteral("inventory")}, {QStringLiteral("reset"), true}}, owner)
                         .status,
                     200);
        else
            QCOMPARE(remove(position, owner).status, 200);
        // The manager's own setting was already reset, so with the position's grant gone nothing
        // is left that gives the key.
        QCOMPARE(inventoryStatus(manager), 403);
        QVERIFY(!permissionsOf(manager).contains(QStringLiteral("inventory")));
        // The role's own keys stay.
        QCOMPARE(get(kDemoStorePath + QStringLiteral("/reports/dashboard"), manager).status, 200);
    }

    // A position's permissions follow the employee records as the writes
    // left them: moved into a position, a login gets what the owner grants
    // it; moved out, it does not; and a move itself brings the keys of the
    // new position and takes those of the old one.
    void aPositionReachesWhoHoldsItNow_data()
    {
        // A row lists the moves to make in order, then the position to grant afterwards, and
        // whether the login should end up with "inventory".
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QString>("granting");  // the position the owner then grants "inventory"; "" none
        QTest::addColumn<bool>("holds");
        QTest::newRow("moved into the position") << "emp-003" << "ha@demo.local" << QStringList{"pos-phuc-vu"}
                                                 << "pos-phuc-vu" << true;
        QTest::newRow("moved out of the position") << "emp-005" << "bao@demo.local" << QStringList{"pos-thu-ngan"}
                                                   << "pos-phuc-vu" << false;
        // No grant follows the move, so the key has to come from what pos-bep already gives in the
        // sample data.
        QTest::newRow("moved into a position granting it") << "emp-003" << "ha@demo.local" << QStringList{"pos-bep"}
                                                           << "" << true;
        // Two moves and no grant: the stop at pos-bep would give the key, the move on to
        // pos-phuc-vu takes it away, and the final status is 403.
        QTest::newRow("moved on from it") << "emp-003" << "ha@demo.local" << QStringList{"pos-bep", "pos-phuc-vu"}
                                          << "" << false;
    }
    void aPositionReachesWhoHoldsItNow()
    {
        QFETCH(QString, employee);
        QFETCH(QString, email);
        QFETCH(QStringList, moves);
        QFETCH(QString, granting);
        QFETCH(bool, holds);
        const QString owner = tokenOf(SampleStore::ownerEmail());
        const QString login = tokenOf(email);
        // Every row starts without the key, so a later 200 can come only from the moves or the
        // grant.
        QCOMPARE(inventoryStatus(login), 403);
        // Reads the employee list again for every move, so the second one sends back the record as
        // the first left it. The full record goes into the request with just position_id replaced.
        for (const QString &position : moves) {
            QJsonObject record;
            const Answer employees = get(kDemoStorePath + QStringLiteral("/hr/employees"), owner);
            // The list arrives as a bare JSON array, which Answer::json() would turn into an empty
            // object, so the body is parsed here.
            for (const QJsonValue &row : QJsonDocument::fromJson(employees.body).array()) {
                if (row.toObject().value(QStringLiteral("id")).toString() == employee)
                    record = row.toObject();
            }
            record.insert(QStringLiteral("position_id"), position);
            // QNetworkAccessManager has no call of its own for PATCH, so the verb is passed by
            // name.
            const Answer moved = awaitAnswer(m_network.sendCustomRequest(
                jsonRequest(m_server->url(kDemoStorePath + QStringLiteral("/hr/employees/") + employee), owner), "PATCH",
                jsonBytes(record)));
            QCOMPARE(moved.status, 200);
            QCOMPARE(moved.json().value(QStringLiteral("position_id")).toString(), position);
        }
        // Comes after the moves on purpose: the grant has to find the position's holders as they
        // are now. For emp-005, already moved to pos-thu-ngan, a grant to pos-phuc-vu must change
        // nothing.
        if (!granting.isEmpty())
            QCOMPARE(put(kDemoStorePath + QStringLiteral("/hr/positions/") + granting + QStringLiteral("/permissions"),
                         {{QStringLiteral("permission"), QStringLiteral("inventory")}, {QStringLiteral("allowed"), true}}, owner)
                         .status,
                     200);
        // The list and the route are held to the same expectation, so what the login is told and
        // what it may do cannot drift apart.
        QCOMPARE(permissionsOf(login).contains(QStringLiteral("inventory")), holds);
        QCOMPARE(inventoryStatus(login), holds ? 200 : 403);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output is included after it, where the
// full class definition is visible.
QUOVEN_TEST(SampleAccessTest)
#include "SampleAccessTest.moc"
