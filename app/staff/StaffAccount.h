#pragma once

#include <QJsonObject>
#include <QString>

namespace quoven {

// A login of the store's staff.
struct StaffAccount
{
    QString id;
    QString fullName;     // "" when absent
    bool isActive = true; // true when absent

    // Fails with RecordParseFailure on a missing id or a mistyped value.
    static StaffAccount fromJson(const QJsonObject &json);
    bool operator==(const StaffAccount &) const = default;
};

}  // namespace quoven
