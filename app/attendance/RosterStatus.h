#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QMap>
#include <QString>
#include <memory>

namespace quoven {

class HrRepository;

// Assignment id -> attendance status ("ON_TIME", "LATE", "NO_SHOW").
using RosterStatusMap = QMap<QString, QString>;

// The statuses of a roster reply: each element must be an object; its "id"
// and "attendance_status" become text whatever their JSON kind (missing or
// null is "", a number its usual decimal text), and a repeated id keeps the
// later status. An element that is not an object fails with
// RecordParseFailure.
RosterStatusMap rosterStatusOf(const QJsonArray &list);

// GET "/roster-status" under the store's HR base with "from" and "to".
QCoro::Task<RosterStatusMap> fetchRosterStatus(std::shared_ptr<HrRepository> repository, QString storeId,
                                               QString from, QString to);

// The attendance statuses of the roster of a range keyed "{from}|{to}"
// ("yyyy-MM-dd"); a key without "|" fails before anything is sent. Stays
// loading while no store is chosen; on the app-wide reset list.
extern const AsyncFamily<RosterStatusMap> rosterStatusProvider;

}  // namespace quoven
