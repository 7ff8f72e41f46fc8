#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

namespace quoven {

class HrRepository;

// One employee's request for leave. Missing or null values take the
// defaults beside them; a value of the wrong JSON type (also under
// "half_day", which is only checked) fails the read with RecordParseFailure.
struct LeaveRequest
{
    QString id;  // used in the decision paths
    QString employeeName;
    QString typeName;
    bool isPaid = true;
    QString fromDate;  // "yyyy-MM-dd" as sent
    QString toDate;
    double days = 0.0;  // halves occur
    QString reason;
    QString status = QStringLiteral("PENDING");  // "APPROVED", "REJECTED", "CANCELLED"
    QString approverName;
    QString decisionNote;
    // The employee's balance of this leave type: hasBalance exactly when the
    // reply carries a "balance" object; the three figures default without it.
    bool hasBalance = false;
    bool unlimited = false;
    double used = 0.0;
    double entitled = 0.0;
    qint64 rosteredDays = 0;  // rostered days inside the requested range

    static LeaveRequest fromJson(const QJsonObject &json);
    bool operator==(const LeaveRequest &) const = default;
};

// GET "/leave-requests" under the store's HR base, with "status" only when
// it is not empty; the requests in the server's order.
QCoro::Task<QList<LeaveRequest>> fetchLeaveRequests(std::shared_ptr<HrRepository> repository, QString storeId,
                                                    QString status);

// The store's leave requests keyed by a status ("PENDING"; "" for all).
// Stays loading while no store is chosen; on the app-wide reset list.
extern const AsyncFamily<QList<LeaveRequest>> leaveRequestsProvider;

}  // namespace quoven
