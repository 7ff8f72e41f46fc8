/*
 * Checks the text and rule functions behind the employee screens: status and milestone labels,
 * dates, account state, profile actions and who may see the activity list. The tests build their
 * inputs in memory and compare the results directly, without a window or a server. The tables
 * follow Qt Test's pairing: the function ending in _data runs first, then the test of the same
 * name runs once per row and fetches the columns by name. The account state and profile action
 * tests share one record builder, so their rows vary the same facts.
 */
#include "core/session/SignedInUser.h"
#include "core/texts/AppTexts.h"
#include "reports/ui/EmployeeActivityTab.h"
#include "staff/EmployeeRules.h"
#include "staff/ui/EmployeeStatusChip.h"
#include "support/TestRegistry.h"
#include "ui/dates/LocalZone.h"

#include <QTest>

using namespace quoven;

namespace {

// Builds a record from the five facts the account and action rules are tested on. The other fields
// keep their defaults, so a rule that starts to read a further field needs it set here too.
Employee staffMember(const QString &status, bool hasLogin, bool active, const QString &role, const QString &state)
{
    Employee e;
    e.id = QStringLiteral("emp-x");
    e.status = status;
    e.hasLogin = hasLogin;
    e.accountActive = active;
    e.accountRole = role;
    e.accountState = state;
    return e;
}

}  // namespace

// The employee texts and the rules that decide what the profile offers whom.
class EmployeeRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statusVocabulary_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::addColumn<ChipTone>("tone");
        QTest::newRow("probation") << "PROBATION" << "Thử việc" << "Probation" << ChipTone::primary;
        QTest::newRow("active") << "ACTIVE" << "Đang làm" << "Active" << ChipTone::success;
        QTest::newRow("on leave") << "ON_LEAVE" << "Nghỉ phép" << "On leave" << ChipTone::warning;
        QTest::newRow("left") << "TERMINATED" << "Đã nghỉ việc" << "Left" << ChipTone::neutral;
        // A code outside the four above falls back to the probation text and tone in both
        // languages. A status added on the server would therefore read as probation until it gets
        // a case of its own.
        QTest::newRow("unknown reads as probation") << "SUSPENDED" << "Thử việc" << "Probation" << ChipTone::primary;
        QTest::newRow("empty reads as probation") << "" << "Thử việc" << "Probation" << ChipTone::primary;
    }
    void statusVocabulary()
    {
        QFETCH(QString, code);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        QFETCH(ChipTone, tone);
        QCOMPARE(employeeStatusLabel(code, AppLocalizationsVi()), vi);
        QCOMPARE(employeeStatusLabel(code, AppLocalizationsEn()), en);
        QCOMPARE(employeeStatusTone(code), tone);
    }

    void hireMonth_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a day") << "2024-03-07" << "03/2024";
        // 08:00 UTC on the 30th is still November in every time zone, so this row gives 11/2023
        // whatever zone the PC is in.
        QTest::newRow("a moment") << "2023-11-30T08:00:00Z" << "11/2023";
        QTest::newRow("empty") << "" << "—";
        QTest::newRow("not a date") << "soon" << "—";
        // The text has the shape of a date, but February has no 31st. The result is the dash, not
        // a roll-over to 03/2024.
        QTest::newRow("impossible day") << "2024-02-31" << "—";
    }
    void hireMonth()
    {
        QFETCH(QString, date);
        QFETCH(QString, shown);
        QCOMPARE(formatHireMonth(date), shown);
    }

    void accountState_data()
    {
        QTest::addColumn<bool>("hasLogin");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("erased");
        // Without a login the active flag carries no meaning: false and true together give NONE,
        // not ACTIVE.
        QTest::newRow("no login, whatever active says") << false << true << "" << "NONE" << false;
        QTest::newRow("working login") << true << true << "" << "ACTIVE" << false;
        QTest::newRow("locked login") << true << false << "" << "DISABLED" << false;
        QTest::newRow("server's state wins") << true << true << "ERASED" << "ERASED" << true;
        // The server's state is taken before the login flag is looked at. This record has no
        // login, yet it reads PURGED and not NONE.
        QTest::newRow("purged") << false << false << "PURGED" << "PURGED" << true;
        // A state the client doesn't know is passed through unchanged and doesn't count as erased,
        // so the account isn't treated as gone by mistake.
        QTest::newRow("unknown state kept") << true << true << "SUSPENDED" << "SUSPENDED" << false;
    }
    void accountState()
    {
        QFETCH(bool, hasLogin);
        QFETCH(bool, active);
        QFETCH(QString, state);
        QFETCH(QString, expected);
        QFETCH(bool, erased);
        const QString got = employeeAccountState(staffMember(QStringLiteral("ACTIVE"), hasLogin, active,
                                                             QStringLiteral("STAFF"), state));
        QCOMPARE(got, expected);
        // The erased check takes the state worked out above, not the raw server field, so the two
        // functions are tested as a chain.
        QCOMPARE(isAccountErased(got), erased);
    }

    // One table over viewer, their rights, the record's login and status:
    // individual permissions, reset, edit, end, and the account card's
    // button (0 none, 1 reactivate, 2 disable).
    void actionRules_data()
    {
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<bool>("hrWrite");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("hasLogin");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("state");
        // The letters sit at fixed places: p at 0, r at 1, e at 2, a blank at 3 and x at 4. Each
        // value must be five characters long, because the test reads by index.
        QTest::addColumn<QString>("shown");  // p r e x, "-" for absent
        QTest::addColumn<int>("card");
        QTest::newRow("owner on working staff") << "OWNER" << false << "STAFF" << "ACTIVE" << true << true << "" << "pre x" << 2;
        QTest::newRow("owner on locked staff") << "OWNER" << false << "STAFF" << "ACTIVE" << true << false << "" << "pre x" << 1;
        // The missing permission takes away the password reset and the account card's button.
        // Individual permissions, editing and ending the employment are still offered.
        QTest::newRow("manager without hr.write") << "MANAGER" << false << "STAFF" << "ACTIVE" << true << true << "" << "p-e x" << 0;
        QTest::newRow("manager with hr.write") << "MANAGER" << true << "STAFF" << "ACTIVE" << true << true << "" << "pre x" << 2;
        QTest::newRow("manager on the owner's record") << "MANAGER" << true << "OWNER" << "ACTIVE" << true << true << "" << "--- -" << 0;
        // The viewer holds a role and permissions but no id, so "own record" here means an owner
        // looking at a record whose account role is OWNER. Ending the employment and the card's
        // button are both withheld.
        QTest::newRow("owner on own record") << "OWNER" << false << "OWNER" << "ACTIVE" << true << true << "" << "pre -" << 0;
        QTest::newRow("owner on a manager") << "OWNER" << false << "MANAGER" << "ACTIVE" << true << true << "" << "pre x" << 2;
        // Between managers the individual permissions disappear, while reset, edit, end and
        // disable stay. Compare the row above, where the owner gets all four and the button.
        QTest::newRow("manager on a manager") << "MANAGER" << true << "MANAGER" << "ACTIVE" << true << true << "" << "-re x" << 2;
        // The login still works, but the ended employment outweighs it: editing is the one action
        // left.
        QTest::newRow("terminated with a working login") << "OWNER" << false << "STAFF" << "TERMINATED" << true << true << "" << "--e -" << 0;
        QTest::newRow("no login") << "OWNER" << false << "" << "PROBATION" << false << false << "" << "--e x" << 0;
        // ERASED overrides the two true flags, so the outcome is the same as in the row without a
        // login.
        QTest::newRow("erased login") << "OWNER" << false << "STAFF" << "ACTIVE" << true << true << "ERASED" << "--e x" << 0;
        // HELD is unknown, so the active flag decides the button: false gives 1, reactivate. This
        // mirrors the account state test, where an unknown state isn't taken as erased.
        QTest::newRow("unknown state keeps its button") << "OWNER" << false << "STAFF" << "ACTIVE" << true << false << "HELD" << "pre x" << 1;
    }
    void actionRules()
    {
        QFETCH(QString, viewer);
        QFETCH(bool, hrWrite);
        QFETCH(QString, role);
        QFETCH(QString, status);
        QFETCH(bool, hasLogin);
        QFETCH(bool, active);
        QFETCH(QString, state);
        QFETCH(QString, shown);
        QFETCH(int, card);
        // The rows with an owner pass false for hr.write and still expect the reset, so they also
        // show that the owner's role is enough without a listed permission.
        const EmployeeViewer who{viewer, hrWrite ? QStringList{QStringLiteral("hr.write")} : QStringList{}};
        const Employee e = staffMember(status, hasLogin, active, role, state);
        const EmployeeProfileActions actions = employeeProfileActions(who, e);
        QCOMPARE(actions.individualPermissions, shown.at(0) == u'p');
        QCOMPARE(actions.resetPassword, shown.at(1) == u'r');
        QCOMPARE(actions.edit, shown.at(2) == u'e');
        QCOMPARE(actions.endEmployment, shown.at(4) == u'x');
        // The enum is compared by its number, so reordering its values breaks this table even when
        // the rules stay the same.
        QCOMPARE(int(accountCardAction(who, e)), card);
    }

    void openPayPeriodLabels()
    {
        // The locked and paid periods sit between and after the drafts, so the filter has to pick
        // by state: months 3, 2, 4, 1 leave 3 and 4.
        const QList<PayPeriodFacts> periods{{3, 2025, QStringLiteral("DRAFT")},
                                            {2, 2025, QStringLiteral("LOCKED")},
                                            {4, 2025, QStringLiteral("DRAFT")},
                                            {1, 2025, QStringLiteral("PAID")}};
        QCOMPARE(unlockedPayPeriodLabels(periods, AppLocalizationsEn()),
                 (QStringList{QStringLiteral("3/2025"), QStringLiteral("4/2025")}));
        QCOMPARE(unlockedPayPeriodLabels(periods, AppLocalizationsVi()),
                 (QStringList{QStringLiteral("Kỳ 3/2025"), QStringLiteral("Kỳ 4/2025")}));
        // February is locked and January paid, so nothing is left and the list is empty.
        QVERIFY(unlockedPayPeriodLabels({periods.at(1), periods.at(3)}, AppLocalizationsEn()).isEmpty());
    }

    void milestoneLabels_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::newRow("hire") << "HIRE" << "Tuyển dụng" << "Hired";
        QTest::newRow("promotion") << "PROMOTION" << "Thăng chức" << "Promoted";
        QTest::newRow("transfer") << "TRANSFER" << "Điều chuyển" << "Transferred";
        QTest::newRow("salary") << "SALARY_CHANGE" << "Thay đổi lương" << "Salary changed";
        QTest::newRow("termination") << "TERMINATION" << "Nghỉ việc" << "Left";
        QTest::newRow("anything else") << "STATUS_CHANGE" << "Đổi trạng thái" << "Status changed";
    }
    void milestoneLabels()
    {
        QFETCH(QString, type);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        QCOMPARE(milestoneTypeLabel(type, QStringLiteral("vi")), vi);
        QCOMPARE(milestoneTypeLabel(type, QStringLiteral("en")), en);
    }

    // With the PC's zone apart from the store's (UTC+7): the store's clock,
    // and a moment without a zone as written.
    void activityTimes_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a UTC moment") << "2026-01-05T03:04:00Z" << "10:04 05/01";
        // The moment is 16:30 UTC, which the store's clock shows as 23:30 on the same day. The
        // milliseconds are parsed but not shown.
        QTest::newRow("with milliseconds and an offset") << "2026-01-05T23:30:00.250+07:00" << "23:30 05/01";
        QTest::newRow("offset zero") << "2026-01-05T01:30:00+00:00" << "08:30 05/01";
        QTest::newRow("no zone") << "2026-01-05T08:30:00" << "08:30 05/01";
        // Treating this text as UTC would add seven hours and give 06:30 06/01. The late hour
        // makes such a shift show up in the date as well.
        QTest::newRow("no zone, late in the day") << "2026-01-05T23:30:00.250" << "23:30 05/01";
        QTest::newRow("empty") << "" << "—";
        QTest::newRow("not a moment") << "yesterday" << "—";
    }
    void activityTimes()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, shown);
        for (const char *pcZone : {"UTC", "America/New_York"}) {
            // The object is created anew in each pass, so the same text is formatted once under
            // either PC zone and must come out the same.
            const test::LocalZone zone(pcZone);
            QCOMPARE(formatActivityTime(createdAt), shown);
        }
    }

    void activityPermission_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("staffId");
        QTest::addColumn<bool>("may");
        // The rows below show two conditions for a manager: the orders permission is required, and
        // with it either hr.read or the viewer's own login.
        const QStringList ordersOnly{QStringLiteral("orders")};
        const QStringList both{QStringLiteral("orders"), QStringLiteral("hr.read")};
        QTest::newRow("owner") << "OWNER" << QStringList() << "acc-staff-1" << true;
        QTest::newRow("orders and hr.read") << "MANAGER" << both << "acc-staff-1" << true;
        QTest::newRow("orders only, someone else") << "MANAGER" << ordersOnly << "acc-staff-1" << false;
        QTest::newRow("orders only, own login") << "MANAGER" << ordersOnly << "acc-me" << true;
        // Being one's own login doesn't replace the orders permission, and neither does hr.read.
        QTest::newRow("no orders, own login") << "MANAGER" << QStringList{QStringLiteral("hr.read")} << "acc-me" << false;
    }
    void activityPermission()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QString, staffId);
        QFETCH(bool, may);
        SignedInUser user;
        // This id matches the staffId of the "own login" rows, which is how the rule recognises
        // the viewer's own activity.
        user.id = QStringLiteral("acc-me");
        user.role = role;
        QCOMPARE(maySeeEmployeeActivity(user, permissions, staffId), may);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included below, after
// the class is complete.
QUOVEN_TEST(EmployeeRulesTest)
#include "EmployeeRulesTest.moc"
