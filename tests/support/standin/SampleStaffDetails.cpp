/*
 * Builds the HR details, the login rows and the department lookups that go with the shared list
 * from sampleStaff(). makeDetails() walks that list once with a fixed seed, and
 * sampleStaffDetails() keeps the result and finds a person's entry by position, so both lists must
 * stay in the same order. sampleStaffAccounts() takes its login data from those details too, which
 * leaves knownLogins() as the one place where a login is described. The head count reads the
 * shared list directly.
 */
#include "SampleStaffDetails.h"

#include "SampleClock.h"
#include "SampleStaff.h"

#include <QHash>
#include <QRandomGenerator>

namespace quoven::standin {

namespace {

struct KnownLogin
{
    const char *email;
    const char *role;
    const char *state;  // "" active, else the locked state
};

// The logins the demo already had keep their addresses.
const QHash<QString, KnownLogin> &knownLogins()
{
    // Keyed by account id. Each account id in sampleStaff() needs a row here: a missing one would
    // yield null strings, so the person would have no email or role and yet count as active,
    // because the state is empty too.
    static const QHash<QString, KnownLogin> logins{
        {QStringLiteral("acc-owner-1"), {"owner@demo.local", "OWNER", ""}},
        {QStringLiteral("acc-manager-1"), {"manager@demo.local", "MANAGER", ""}},
        {QStringLiteral("acc-staff-1"), {"ha@demo.local", "STAFF", ""}},
        {QStringLiteral("acc-staff-2"), {"tuan@demo.local", "STAFF", "DISABLED"}},
        {QStringLiteral("acc-staff-3"), {"bao@demo.local", "STAFF", ""}},
        {QStringLiteral("acc-staff-4"), {"mai@demo.local", "STAFF", ""}},
        {QStringLiteral("acc-staff-5"), {"luc@demo.local", "STAFF", "DISABLED"}},
        {QStringLiteral("acc-staff-6"), {"thu@demo.local", "STAFF", "ERASED"}},
        {QStringLiteral("acc-staff-7"), {"long@demo.local", "STAFF", ""}},
    };
    return logins;
}

const char *const kStreets[] = {"Lê Lợi", "Nguyễn Trãi", "Hai Bà Trưng", "Võ Văn Tần", "Điện Biên Phủ",
                                "Cách Mạng Tháng Tám", "Phan Xích Long", "Nguyễn Đình Chiểu"};
const char *const kDistricts[] = {"Quận 1", "Quận 3", "Quận 10", "Bình Thạnh", "Phú Nhuận", "Gò Vấp"};
const char *const kRelatives[] = {"Nguyễn Thị Hoa", "Trần Văn Bình", "Lê Thị Cúc", "Phạm Văn Dũng", "Võ Thị Hạnh"};

QList<SampleStaffDetails> makeDetails()
{
    // One seed for the whole list, so the demo and the tests see the same
    // numbers every run.
    QRandomGenerator seed(5901);
    // Birth years and one probation end hang on this date, so they move with the calendar although
    // the seed is fixed.
    const QDate today = sampleStoreTodayByRealClock();
    // Draws one digit at a time so that leading zeros survive. Each draw moves the shared seed on,
    // so adding or reordering draws changes the values that come after it.
    const auto digits = [&seed](int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text.append(QChar(u'0' + char16_t(seed.bounded(10))));
        return text;
    };
    const auto phone = [&digits] { return QStringLiteral("09") + digits(8); };
    QList<SampleStaffDetails> list;
    for (const SampleStaffMember &member : sampleStaff()) {
        SampleStaffDetails d;
        d.phone = phone();
        d.nationalId = QStringLiteral("079") + digits(9);
        // The first arg() fills %1 with a house number from 10 to 249; the two-argument call then
        // fills %2 and %3 together.
        d.address = QStringLiteral("%1 %2, %3, TP. Hồ Chí Minh")
                        .arg(10 + seed.bounded(240))
                        .arg(QString::fromUtf8(kStreets[seed.bounded(int(std::size(kStreets)))]),
                             QString::fromUtf8(kDistricts[seed.bounded(int(std::size(kDistricts)))]));
        // In 2030 the birth years would run from 1991 to 2010. The day stops at 28 so that the
        // date is valid in February too.
        d.birthday = QDate(today.year() - 20 - seed.bounded(20), 1 + seed.bounded(12), 1 + seed.bounded(28));
        d.gender = seed.bounded(2) ? QStringLiteral("FEMALE") : QStringLiteral("MALE");
        d.emergencyName = QString::fromUtf8(kRelatives[seed.bounded(int(std::size(kRelatives)))]);
        d.emergencyPhone = phone();
        // Members without an account id keep the empty login fields and loginActive false.
        if (!member.accountId.isEmpty()) {
            const KnownLogin login = knownLogins().value(member.accountId);
            d.loginEmail = QString::fromLatin1(login.email);
            d.loginRole = QString::fromLatin1(login.role);
            d.loginState = QString::fromLatin1(login.state);
            d.loginActive = d.loginState.isEmpty();
            d.email = d.loginEmail;
        }
        // Two calendar months after hiring: hired on 10 March, the probation ends on 10 May.
        if (member.status == u"PROBATION")
            d.probationEnd = member.hiredOn.addMonths(2);
        list.append(d);
    }
    // The owner has only a phone on file: support still needs the ID number
    // and address to verify them.
    list[0].phone = QStringLiteral("0903 123 456");
    // The overrides from here on go by position, so sampleStaff() must keep at least six members
    // in this order. They run after the loop, replacing drawn values without shifting the draws of
    // others.
    list[0].nationalId.clear();
    list[0].address.clear();
    // NV003 may be a little late without being flagged.
    list[2].lateGraceMinutes = 10;
    // NV005 is paid an own hourly rate; everyone else follows their position.
    list[4].ownPayMode = QStringLiteral("HOUR");
    list[4].ownPayRate = 26000;
    // NV006's probation ends three weeks from today.
    list[5].probationEnd = today.addDays(21);
    return list;
}

}  // namespace

SampleStaffDetails sampleStaffDetails(const QString &employeeId)
{
    // Built on the first call and kept for the whole run, so the dates stay those of that first
    // call even past midnight.
    static const QList<SampleStaffDetails> details = makeDetails();
    const QList<SampleStaffMember> &staff = sampleStaff();
    for (qsizetype i = 0; i < staff.size(); ++i) {
        if (staff.at(i).employeeId == employeeId)
            return details.at(i);
    }
    return {};
}

// Locked logins are listed as well, with is_active false; the SampleStore constructor skips those
// when it makes its accounts.
QList<QJsonObject> sampleStaffAccounts()
{
    QList<QJsonObject> accounts;
    for (const SampleStaffMember &member : sampleStaff()) {
        if (member.accountId.isEmpty())
            continue;
        const SampleStaffDetails details = sampleStaffDetails(member.employeeId);
        accounts.append(QJsonObject{{QStringLiteral("id"), member.accountId},
                                    {QStringLiteral("full_name"), member.fullName},
                                    {QStringLiteral("email"), details.loginEmail},
                                    {QStringLiteral("role"), details.loginRole},
                                    {QStringLiteral("is_active"), details.loginActive},
                                    {QStringLiteral("account_state"), details.loginState}});
    }
    return accounts;
}

const QList<SampleDepartment> &sampleDepartments()
{
    static const QList<SampleDepartment> departments{
        {QStringLiteral("dep-quan-ly"), QStringLiteral("Quản lý")},
        {QStringLiteral("dep-thu-ngan"), QStringLiteral("Thu ngân")},
        {QStringLiteral("dep-pha-che"), QStringLiteral("Pha chế")},
        {QStringLiteral("dep-phuc-vu"), QStringLiteral("Phục vụ")},
        {QStringLiteral("dep-bep"), QStringLiteral("Bếp")},
    };
    return departments;
}

QString sampleDepartmentName(const QString &departmentId)
{
    for (const SampleDepartment &department : sampleDepartments()) {
        if (department.id == departmentId)
            return department.name;
    }
    return {};
}

// Both filters must match, and an empty one lets everybody through: "dep-bep" with an empty
// position counts that whole department. People on probation count too.
int sampleHeadCount(const QString &departmentId, const QString &positionId)
{
    int count = 0;
    for (const SampleStaffMember &member : sampleStaff()) {
        if (member.status == u"TERMINATED")
            continue;
        if ((departmentId.isEmpty() || member.departmentId == departmentId)
            && (positionId.isEmpty() || member.positionId == positionId))
            ++count;
    }
    return count;
}

}  // namespace quoven::standin
