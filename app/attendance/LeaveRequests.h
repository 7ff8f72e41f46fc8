#pragma once

#include "core/state/Providers.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace quoven {

// One employee's request for leave, as far as the app reads it so far.
// Missing or null texts are "" (the status "PENDING"); a value of the wrong
// JSON type fails the read with RecordParseFailure.
struct LeaveRequest
{
    QString id;
    QString employeeName;
    QString fromDate;  // "yyyy-MM-dd" as sent
    QString toDate;
    QString status = QStringLiteral("PENDING");

    static LeaveRequest fromJson(const QJsonObject &json);
    bool operator==(const LeaveRequest &) const = default;
};

// The store's leave requests keyed by a status ("PENDING"; "" for all):
// GET "/leave-requests" under the HR base, with "status" only when the key
// is not empty. Stays loading while no store is chosen; on the app-wide
// reset list.
extern const AsyncFamily<QList<LeaveRequest>> leaveRequestsProvider;

}  // namespace quoven
