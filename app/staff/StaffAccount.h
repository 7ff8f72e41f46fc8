#pragma once

#include <QJsonObject>
#include <QString>

namespace quoven {

// A login of the store's staff.
struct StaffAccount
{
    QString id;
    QString fullName;  // "" when absent
    QString email;
    QString role = QStringLiteral("STAFF");  // OWNER, MANAGER, STAFF
    bool isActive = true;  // true when absent
    QString accountState;

    // Fails with RecordParseFailure on a missing id or a mistyped value.
    static StaffAccount fromJson(const QJsonObject &json);
    bool operator==(const StaffAccount &) const = default;
};

}  // namespace quoven
