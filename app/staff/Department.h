#pragma once

#include <QJsonObject>
#include <QString>

namespace quoven {

// A department of the store (service, kitchen …).
struct Department
{
    QString id;
    QString name;
    qint64 headCount = 0;

    // Fails with RecordParseFailure on a mistyped value.
    static Department fromJson(const QJsonObject &json);
    bool operator==(const Department &) const = default;
};

}  // namespace quoven
