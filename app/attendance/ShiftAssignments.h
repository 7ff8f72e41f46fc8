#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

namespace quoven {

class HrRepository;

// One rostered shift of an employee on one day. Missing or null values take
// the defaults beside them; a value of the wrong JSON type fails the read
// with RecordParseFailure.
struct ShiftAssignment
{
    QString id;  // path of its removal; key of the roster status map
    QString employeeId;
    QString employeeName;
    QString shiftId;  // the template it was made from
    QString shiftName;
    QString workDate;   // "yyyy-MM-dd" as sent
    QString startTime;  // "HH:mm" as sent
    QString endTime;
    QString status = QStringLiteral("SCHEDULED");  // or "CANCELLED"

    static ShiftAssignment fromJson(const QJsonObject &json);
    bool operator==(const ShiftAssignment &) const = default;
};

// GET "/assignments" under the store's HR base with "from" and "to".
QCoro::Task<QList<ShiftAssignment>> fetchShiftAssignments(std::shared_ptr<HrRepository> repository,
                                                          QString storeId, QString from, QString to);

// The roster of a range keyed "{from}|{to}" ("yyyy-MM-dd"); a key without
// "|" fails before anything is sent. Stays loading while no store is
// chosen; on the app-wide reset list.
extern const AsyncFamily<QList<ShiftAssignment>> shiftAssignmentsProvider;

}  // namespace quoven
