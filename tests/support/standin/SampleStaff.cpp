/*
 * Builds the demo store's staff list once and looks people up in it by employee id or by login.
 * makeStaff() runs on the first call of sampleStaff(), and both lookups go through that function,
 * so they return pointers into one unchanging list. Callers may keep those pointers while the
 * program runs and must expect nullptr for an unknown id.
 */
#include "SampleStaff.h"

#include "SampleClock.h"

namespace quoven::standin {

namespace {

QList<SampleStaffMember> makeStaff()
{
    const QDate today = sampleStoreTodayByRealClock();
    // Hire months spread over three years, on the first of the month.
    const auto hired = [today](int monthsBack) {
        // addMonths() shortens the day where the month needs it, and the day is then set to the
        // first: from 2025-03-31, one month back gives 2025-02-28 and so 2025-02-01.
        const QDate month = today.addMonths(-monthsBack);
        return QDate(month.year(), month.month(), 1);
    };
    const auto member = [](const char *id, const char *code, const char *name, const char *account,
                           const char *department, const char *position, const char *status, QDate hiredOn,
                           QDate leftOn = {}) {
        // Names hold Vietnamese letters and need UTF-8; the other texts are plain ASCII. A member
        // given no leaving date gets a null leftOn.
        return SampleStaffMember{QString::fromLatin1(id),       QString::fromLatin1(code),
                                 QString::fromUtf8(name),       QString::fromLatin1(account),
                                 QString::fromLatin1(department), QString::fromLatin1(position),
                                 QString::fromLatin1(status),   hiredOn,
                                 leftOn};
    };
    return {
        member("emp-001", "NV001", "Chủ Quán Mẫu", "acc-owner-1", "dep-quan-ly", "pos-quan-ly-ca", "ACTIVE", hired(36)),
        member("emp-002", "NV002", "Trần Văn Quản", "acc-manager-1", "dep-quan-ly", "pos-quan-ly-ca", "ACTIVE",
               hired(30)),
        member("emp-003", "NV003", "Nguyễn Thu Hà", "acc-staff-1", "dep-thu-ngan", "pos-thu-ngan", "ACTIVE", hired(26)),
        member("emp-004", "NV004", "Lê Minh Tuấn", "acc-staff-2", "dep-pha-che", "pos-pha-che", "ON_LEAVE", hired(22)),
        member("emp-005", "NV005", "Phạm Quốc Bảo", "acc-staff-3", "dep-phuc-vu", "pos-phuc-vu", "ACTIVE", hired(18)),
        member("emp-006", "NV006", "Võ Thị Mai", "acc-staff-4", "dep-phuc-vu", "pos-phuc-vu", "PROBATION", hired(1)),
        member("emp-007", "NV007", "Đặng Văn Lực", "acc-staff-5", "dep-bep", "pos-bep", "TERMINATED", hired(15),
               today.addDays(-20)),
        member("emp-008", "NV008", "Hoàng Anh Thư", "acc-staff-6", "dep-pha-che", "pos-pha-che", "ACTIVE", hired(12)),
        member("emp-009", "NV009", "Bùi Đức Long", "acc-staff-7", "dep-phuc-vu", "pos-phuc-vu", "ACTIVE", hired(9)),
        member("emp-010", "NV010", "Trịnh Văn Hậu", "", "dep-bep", "pos-phu-bep", "ACTIVE", hired(7)),
        member("emp-011", "NV011", "Phan Ngọc Ánh", "", "dep-thu-ngan", "pos-thu-ngan", "PROBATION", hired(1)),
        member("emp-012", "NV012", "Đỗ Thị Lan", "", "", "pos-tap-vu", "ACTIVE", hired(4)),
    };
}

}  // namespace

const QList<SampleStaffMember> &sampleStaff()
{
    // The dates are worked out on the first call and then stay, even if the program runs past
    // midnight.
    static const QList<SampleStaffMember> staff = makeStaff();
    return staff;
}

const SampleStaffMember *sampleStaffMember(const QString &employeeId)
{
    for (const SampleStaffMember &member : sampleStaff()) {
        if (member.employeeId == employeeId)
            return &member;
    }
    return nullptr;
}

const SampleStaffMember *sampleStaffByAccount(const QString &accountId)
{
    // Several members have no login and so an empty accountId; without this test an empty id would
    // return the first of them.
    if (accountId.isEmpty())
        return nullptr;
    for (const SampleStaffMember &member : sampleStaff()) {
        if (member.accountId == accountId)
            return &member;
    }
    return nullptr;
}

}  // namespace quoven::standin
