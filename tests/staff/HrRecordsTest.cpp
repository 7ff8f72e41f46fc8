/*
 * Checks how HR records are read from JSON and written back into request bodies, with no server or
 * widgets involved. The reading tests cover three outcomes: an absent or null field takes its
 * default, a fractional number is cut to an integer, and a value of the wrong type throws
 * RecordParseFailure. The writing tests compare raw bytes, so key order and the form of unset
 * fields count as much as the values. The last test covers the rule that decides whether a staff
 * record belongs to the signed-in user.
 */
#include "core/session/SignedInUser.h"
#include "payroll/EmployeeSalaryConfig.h"
#include "staff/Department.h"
#include "staff/Employee.h"
#include "staff/EmployeeFile.h"
#include "staff/OwnStaffRecord.h"
#include "staff/Positions.h"
#include "staff/StaffAccount.h"
#include "support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>

using namespace quoven;

namespace {

// Parses the text as UTF-8. Text that is not valid JSON, or not an object, comes back as an empty
// object without any error, so a typo in a test's JSON would behave like an empty reply.
QJsonObject objectOf(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Every HR reader by name, so one table covers all of them.
const QHash<QString, std::function<void(const QJsonObject &)>> &hrReaders()
{
    // Built once on first use and handed out by reference. The results are discarded because the
    // callers only care whether reading throws. The names are the ones used in the "reader" column
    // below.
    static const QHash<QString, std::function<void(const QJsonObject &)>> readers{
        {QStringLiteral("employee"), [](const QJsonObject &j) { (void)Employee::fromJson(j); }},
        {QStringLiteral("position"), [](const QJsonObject &j) { (void)Position::fromJson(j); }},
        {QStringLiteral("department"), [](const QJsonObject &j) { (void)Department::fromJson(j); }},
        {QStringLiteral("account"), [](const QJsonObject &j) { (void)StaffAccount::fromJson(j); }},
        {QStringLiteral("event"), [](const QJsonObject &j) { (void)EmployeeHistoryEvent::fromJson(j); }},
        {QStringLiteral("document"), [](const QJsonObject &j) { (void)EmployeeDocument::fromJson(j); }},
        {QStringLiteral("contract"), [](const QJsonObject &j) { (void)EmploymentContract::fromJson(j); }},
        {QStringLiteral("pay set-up"), [](const QJsonObject &j) { (void)EmployeeSalaryConfig::fromJson(j); }},
    };
    return readers;
}

// Latin-1 is enough for the plain ASCII ids and roles passed in; accented text given as UTF-8
// would be garbled.
SignedInUser userOf(const char *id, const char *role)
{
    SignedInUser user;
    user.id = QString::fromLatin1(id);
    user.role = QString::fromLatin1(role);
    return user;
}

}  // namespace

// The HR records as read from replies and written into request bodies.
class HrRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsOfAnEmptyReply()
    {
        const Employee employee = Employee::fromJson({});
        QCOMPARE(employee.status, QStringLiteral("PROBATION"));
        // An unset grace period stays distinct from 0 minutes, and is written back as null in the
        // employee body.
        QCOMPARE(employee.lateGraceMinutes, std::nullopt);
        QVERIFY(!employee.hasLogin && !employee.accountActive);
        const Position position = Position::fromJson({});
        // These four position fields keep "not sent" apart from a real value such as a rate of 0,
        // an empty key list or false.
        QCOMPARE(position.salaryMode, std::nullopt);
        QCOMPARE(position.salaryRate, std::nullopt);
        QCOMPARE(position.permissions, std::nullopt);
        QCOMPARE(position.hasOwnPermissions, std::nullopt);
        QCOMPARE(EmployeeDocument::fromJson({}).type, QStringLiteral("OTHER"));
        const EmploymentContract contract = EmploymentContract::fromJson({});
        QCOMPARE(contract.salaryType, QStringLiteral("SHIFT"));
        QCOMPARE(contract.status, QStringLiteral("ACTIVE"));
        // An account cannot be read from an empty object, since its id is required; the "account
        // without id" row below expects that to throw. The smallest valid reply is used instead.
        const StaffAccount account = StaffAccount::fromJson(objectOf(R"({"id": "acc-1"})"));
        QCOMPARE(account.role, QStringLiteral("STAFF"));
        QVERIFY(account.isActive);
        // An empty reply must equal a default-constructed set-up field by field, so a default
        // changed in only one of the two places shows up here.
        QCOMPARE(EmployeeSalaryConfig::fromJson({}), EmployeeSalaryConfig{});
        QCOMPARE(EmployeeSalaryConfig{}.salaryMode, QStringLiteral("HOUR"));
    }

    void numbersAreTruncatedAndNullsDefault()
    {
        // The fraction is dropped, not rounded: 3.9 head count becomes 3, and 27000.8 becomes
        // 27000 on the next line.
        QCOMPARE(Position::fromJson(objectOf(R"({"head_count": 3.9, "salary_rate": 27000.8})")).headCount, 3);
        QCOMPARE(Position::fromJson(objectOf(R"({"salary_rate": 27000.8})")).salaryRate, std::optional<qint64>(27000));
        QCOMPARE(EmploymentContract::fromJson(objectOf(R"({"base_salary": 7500000.6})")).baseSalary, 7500000);
        QCOMPARE(Employee::fromJson(objectOf(R"({"late_grace_minutes": 10.5})")).lateGraceMinutes,
                 std::optional<qint64>(10));
        // An explicit null counts as an absent field, so the status falls back to its default and
        // nothing throws.
        QCOMPARE(Employee::fromJson(objectOf(R"({"late_grace_minutes": null, "status": null})")).status,
                 QStringLiteral("PROBATION"));
        // Whatever the server lists as keys is kept in its text form.
        QCOMPARE(Position::fromJson(objectOf(R"({"permissions": ["orders", 7, true]})")).permissions,
                 std::optional<QStringList>({QStringLiteral("orders"), QStringLiteral("7"), QStringLiteral("true")}));
        // An empty list is kept as a present value. That differs from an absent "permissions"
        // field, which reads as an empty optional.
        QCOMPARE(Position::fromJson(objectOf(R"({"permissions": []})")).permissions, std::optional<QStringList>(QStringList{}));
    }

    void aWrongTypeFailsTheRead_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("json");
        QTest::newRow("employee name") << "employee" << R"({"full_name": 3})";
        QTest::newRow("employee login flag") << "employee" << R"({"has_login": "yes"})";
        QTest::newRow("employee grace as text") << "employee" << R"({"late_grace_minutes": "10"})";
        QTest::newRow("position keys not a list") << "position" << R"({"permissions": "orders"})";
        // 1 is not accepted as true: flags have to be JSON booleans, just as numbers in quotes are
        // refused elsewhere in this table.
        QTest::newRow("position own flag") << "position" << R"({"has_own_permissions": 1})";
        QTest::newRow("position rate as text") << "position" << R"({"salary_rate": "9000"})";
        // Numeric keys are normally turned into text, as 7 becomes "7" above, but 1e300 fits no
        // 64-bit integer and has to fail the read.
        QTest::newRow("position key past any integer") << "position" << R"({"permissions": ["orders", 1e300]})";
        // -9.5e15 would fit in 64 bits but lies beyond 2^53, about 9.007e15, past which a double
        // no longer holds every integer exactly.
        QTest::newRow("position key below any integer") << "position" << R"({"permissions": [-9.5e15]})";
        QTest::newRow("department head count") << "department" << R"({"head_count": "2"})";
        QTest::newRow("account without id") << "account" << R"({"full_name": "An"})";
        QTest::newRow("account id a number") << "account" << R"({"id": 5})";
        QTest::newRow("account role") << "account" << R"({"id": "a", "role": 1})";
        QTest::newRow("event note") << "event" << R"({"note": []})";
        QTest::newRow("document type") << "document" << R"({"type": 2})";
        QTest::newRow("contract salary") << "contract" << R"({"base_salary": "7500000"})";
        QTest::newRow("contract hidden flag") << "contract" << R"({"salary_hidden": "no"})";
        QTest::newRow("pay set-up ids") << "pay set-up" << R"({"component_ids": [1]})";
        QTest::newRow("pay set-up ids not a list") << "pay set-up" << R"({"component_ids": "c-1"})";
        QTest::newRow("pay set-up flag") << "pay set-up" << R"({"deduct_absent": "no"})";
    }
    void aWrongTypeFailsTheRead()
    {
        QFETCH(QString, reader);
        QFETCH(QString, json);
        // An unknown reader name would yield an empty function, and calling that throws a
        // different exception, so a misspelt row fails. The temporary UTF-8 bytes live until the
        // whole call is done.
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, hrReaders().value(reader)(objectOf(json.toUtf8().constData())));
    }

    void employeeBodyKeepsItsKeysInOrder()
    {
        // The reply carries more than may be sent back: id, staff_id, employee_code, the
        // department and position names, has_login and account_role are all absent from the
        // expected body.
        Employee employee = Employee::fromJson(objectOf(R"({
            "id": "emp-004", "staff_id": "acc-staff-2", "employee_code": "NV004", "full_name": "Lê Minh Tuấn",
            "dob": "1998-04-02", "phone": "0909000333", "department_id": "dep-pha-che",
            "department_name": "Pha chế", "position_id": "pos-pha-che", "position_name": "Pha chế",
            "hire_date": "2024-03-01", "status": "ON_LEAVE", "has_login": true, "account_role": "STAFF"})"));
        // The comparison is on bytes because the order is part of the check; a QJsonObject would
        // sort its keys. Text that was not in the reply goes out as "", while the unset grace
        // period goes out as null.
        QCOMPARE(employeeToJson(employee),
                 QByteArray(R"({"full_name":"Lê Minh Tuấn","dob":"1998-04-02","gender":"","phone":"0909000333",)"
                            R"("email":"","address":"","national_id":"","photo_url":"","department_id":"dep-pha-che",)"
                            R"("position_id":"pos-pha-che","hire_date":"2024-03-01","probation_end":"",)"
                            R"("termination_date":"","status":"ON_LEAVE","emergency_name":"","emergency_phone":"",)"
                            R"("note":"","late_grace_minutes":null})"));
        // Once set, the number takes the place of null, and the key keeps its position at the end.
        employee.lateGraceMinutes = 10;
        QVERIFY(employeeToJson(employee).endsWith(R"("late_grace_minutes":10})"));
    }

    void contractBodyLeavesTheHiddenFlagOut()
    {
        const EmploymentContract contract = EmploymentContract::fromJson(objectOf(R"({
            "id": "ct-1", "contract_no": "HD-01", "type": "FIXED_TERM", "salary_type": "MONTHLY",
            "base_salary": 7500000.6, "salary_hidden": true, "start_date": "2025-01-01", "status": "ACTIVE"})"));
        // salary_hidden is read but not written, and neither is the id. The salary was already cut
        // from 7500000.6 to 7500000 while reading. Dates and notes that were not set go out as
        // empty strings.
        QCOMPARE(contractToJson(contract),
                 QByteArray(R"({"contract_no":"HD-01","type":"FIXED_TERM","salary_type":"MONTHLY",)"
                            R"("base_salary":7500000,"start_date":"2025-01-01","end_date":"","file_url":"",)"
                            R"("status":"ACTIVE","signed_at":"","note":""})"));
    }

    void paySetUpBodySendsTheTickedIds()
    {
        EmployeeSalaryConfig config;
        config.salaryRate = 26000;
        // The ids held in the record must not reach the body: "old" is set here, yet only the ids
        // passed as the second argument are expected. Fields left alone go out with their
        // defaults, such as HOUR and 0.
        config.componentIds = {QStringLiteral("old")};
        QCOMPARE(employeeSalaryConfigBody(config, {QStringLiteral("c-1"), QStringLiteral("c-2")}),
                 QByteArray(R"({"salary_rate":26000,"salary_mode":"HOUR","deduct_absent":false,)"
                            R"("ot_rate_per_hour":0,"component_ids":["c-1","c-2"]})"));
    }

    void ownStaffRecord_data()
    {
        QTest::addColumn<QString>("role");  // "" for nobody signed in
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("staffId");
        QTest::addColumn<bool>("own");
        QTest::newRow("manager's own record") << "MANAGER" << "acc-manager-1" << "acc-manager-1" << true;
        // Here "Acc-Staff-1" has to match "  acc-staff-1 ", so letter case and surrounding spaces
        // are ignored on comparison.
        QTest::newRow("case and spaces do not count") << "STAFF" << "Acc-Staff-1" << "  acc-staff-1 " << true;
        QTest::newRow("someone else's") << "MANAGER" << "acc-manager-1" << "acc-staff-1" << false;
        QTest::newRow("a record without login") << "MANAGER" << "acc-manager-1" << "" << false;
        // The ids are equal in this row, so it is the role alone that makes the answer false.
        QTest::newRow("never the owner") << "OWNER" << "acc-owner-1" << "acc-owner-1" << false;
        // Both ids are empty and would compare equal; the answer still has to be false because
        // there is no user.
        QTest::newRow("nobody signed in") << "" << "" << "" << false;
    }
    void ownStaffRecord()
    {
        QFETCH(QString, role);
        QFETCH(QString, userId);
        QFETCH(QString, staffId);
        QFETCH(bool, own);
        // Stays empty when the row has no role, which is how the "nobody signed in" case is passed
        // on.
        std::optional<SignedInUser> user;
        if (!role.isEmpty())
            user = userOf(userId.toLatin1().constData(), role.toLatin1().constData());
        QCOMPARE(isOwnStaffRecord(user, staffId), own);
    }
};

// The moc output follows the class, as Q_OBJECT in a source file requires.
QUOVEN_TEST(HrRecordsTest)
#include "HrRecordsTest.moc"
