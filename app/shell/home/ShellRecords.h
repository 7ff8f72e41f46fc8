#pragma once

#include "orders/DiningTable.h"
#include "reports/UnpaidOrders.h"
#include "staff/StaffAccount.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace quoven {

// The records of other subsystems as far as the shell reads them. Each
// subsystem that loads one of them may add fields; the fields here keep their
// meaning and their defaults for a missing or mistyped value.

// A row of a pending-work list the shell only counts (tickets, account
// deletion requests).
struct PendingRow
{
    QString id;
    QString status;
    static PendingRow fromJson(const QJsonObject &json);
    bool operator==(const PendingRow &) const = default;
};
using StaffTicket = PendingRow;
using AccountDeletionRequest = PendingRow;

}  // namespace quoven
