#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace quoven {

// One order that still owes money, whatever its date.
struct UnpaidOrder
{
    QString orderId;                     // "" when absent
    std::optional<QString> tableNumber;  // none when absent
    qint64 totalAmount = 0;
    QDateTime createdAt;                 // the time of reading when absent or unreadable

    static UnpaidOrder fromJson(const QJsonObject &json);
    bool operator==(const UnpaidOrder &) const = default;
};

// The unpaid-orders report: the orders in the server's order and the total
// outstanding as the server sums it.
struct UnpaidOrdersSummary
{
    QList<UnpaidOrder> orders;
    qint64 totalUnpaidAmount = 0;

    static UnpaidOrdersSummary fromJson(const QJsonObject &json);
    bool operator==(const UnpaidOrdersSummary &) const = default;
};

}  // namespace quoven
