#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace quoven {

// One person employed by the store, with or without a login account.
// Missing texts are ""; dates stay as the server wrote them.
struct Employee
{
    QString id;
    QString staffId;  // the login account's id; "" without a login
    QString employeeCode;
    QString fullName;
    QString dob;
    QString gender;
    QString phone;
    QString email;
    QString address;
    QString nationalId;
    QString photoUrl;
    QString departmentId;
    QString departmentName;
    QString positionId;
    QString positionName;
    QString hireDate;
    QString probationEnd;
    QString terminationDate;
    QString status = QStringLiteral("PROBATION");  // PROBATION, ACTIVE, ON_LEAVE, TERMINATED
    QString emergencyName;
    QString emergencyPhone;
    QString note;
    bool hasLogin = false;
    bool accountActive = false;
    QString accountRole;   // OWNER, MANAGER, STAFF
    QString accountState;
    std::optional<qint64> lateGraceMinutes;  // none: the store's default applies

    // Fails with RecordParseFailure on a mistyped value.
    static Employee fromJson(const QJsonObject &json);
    bool operator==(const Employee &) const = default;
};

// The body of an employee save: the 18 editable keys in a fixed order,
// `late_grace_minutes` null when none. Ids, names looked up by the server
// and the account fields are never sent.
QByteArray employeeToJson(const Employee &employee);

}  // namespace quoven
