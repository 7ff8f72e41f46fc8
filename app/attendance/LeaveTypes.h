#pragma once

#include "core/state/Providers.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

namespace quoven {

class HrRepository;

// A kind of leave the store offers. Missing or null values take the
// defaults beside them; a value of the wrong JSON type fails the read with
// RecordParseFailure.
struct LeaveType
{
    QString id;  // goes in the path of an update, never in the body
    QString name;
    bool isPaid = true;
    double annualQuotaDays = 0.0;  // 0 means unlimited
    bool carryOver = false;
    bool isActive = true;

    static LeaveType fromJson(const QJsonObject &json);
    // The body of a create or an update: name, is_paid, annual_quota_days
    // (always with its point, 12.0), carry_over, is_active, in that order.
    QByteArray toJsonText() const;
    bool operator==(const LeaveType &) const = default;
};

// GET "/leave-types" under the store's HR base.
QCoro::Task<QList<LeaveType>> fetchLeaveTypes(std::shared_ptr<HrRepository> repository, QString storeId);

// The store's leave types. Stays loading while no store is chosen; on the
// app-wide reset list.
extern const AsyncProvider<QList<LeaveType>> leaveTypesProvider;

}  // namespace quoven
