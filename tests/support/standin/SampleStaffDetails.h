#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quoven::standin {

// What the HR file keeps of each sample staff member beyond the shared list
// (SampleStaff.h): contacts, papers, the login's state and the pay set-up.
// Made from a fixed seed, dates relative to today.
struct SampleStaffDetails
{
    QString phone;
    QString email;
    QString nationalId;  // "" for the owner, so the owner's banner shows
    QString address;     // "" for the owner
    QDate birthday;
    QString gender;      // MALE, FEMALE
    QDate probationEnd;  // set while on probation
    QString emergencyName;
    QString emergencyPhone;
    std::optional<int> lateGraceMinutes;
    // The login: its e-mail, role and state ("" without a login).
    QString loginEmail;
    QString loginRole;
    bool loginActive = false;
    QString loginState;  // "", DISABLED or ERASED
    // An own pay rate; none follows the position.
    QString ownPayMode;
    qint64 ownPayRate = 0;
};

// The details of a member of sampleStaff(), by employee id (empty details
// for an unknown id).
SampleStaffDetails sampleStaffDetails(const QString &employeeId);

// The logins of the store's staff as the staff list shows them (id,
// full_name, email, role, is_active, account_state), in the list's order.
QList<QJsonObject> sampleStaffAccounts();

struct SampleDepartment
{
    QString id;
    QString name;
};

// Quản lý, Thu ngân, Pha chế, Phục vụ, Bếp.
const QList<SampleDepartment> &sampleDepartments();
// The department's name; "" for none or an unknown id.
QString sampleDepartmentName(const QString &departmentId);

// The people still employed (not TERMINATED) in a department and/or
// position ("" matches any).
int sampleHeadCount(const QString &departmentId, const QString &positionId);

}  // namespace quoven::standin
