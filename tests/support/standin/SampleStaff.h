#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace quoven::standin {

// The demo store's people: one list that every HR route reads (employees,
// their logins, shifts, leave, pay, tasks), so that every page of the demo
// names the same twelve people. Fixed, relative to today.
struct SampleStaffMember
{
    QString employeeId;    // "emp-001" …
    QString code;          // "NV001" …
    QString fullName;
    QString accountId;     // the login's id; empty for someone without a login
    QString departmentId;  // "dep-…"; empty for none
    QString positionId;    // "pos-…"; empty for none
    QString status;        // "ACTIVE", "ON_LEAVE", "PROBATION", "TERMINATED"
    QDate hiredOn;
    QDate leftOn;          // set for TERMINATED only
};

// NV001 … NV012 in order. NV001 is the owner (acc-owner-1), NV002 the sample
// manager (acc-manager-1); NV008 and NV009 have new logins (acc-staff-6,
// acc-staff-7); NV010 … NV012 have none.
const QList<SampleStaffMember> &sampleStaff();

// The member with that employee id, or nullptr.
const SampleStaffMember *sampleStaffMember(const QString &employeeId);

// The member holding that login, or nullptr.
const SampleStaffMember *sampleStaffByAccount(const QString &accountId);

}  // namespace quoven::standin
