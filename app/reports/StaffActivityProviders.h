#pragma once

#include "reports/StaffActivity.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <memory>

namespace quoven {

class ApiClient;

// GET "/stores/{storeId}/staff-activities" with "from", "to" and "staff_id",
// each only when not empty. The metadata keeps the order of the reply bytes.
// Failures raise: HttpFailure from the client, RecordParseFailure for a reply
// of the wrong shape.
QCoro::Task<StaffActivityLog> fetchStaffActivities(std::shared_ptr<ApiClient> client, QString storeId, QString from,
                                                   QString to, QString staffId = {});

// The key of a range: from + "|" + to.
QString activityRangeKey(const QString &from, const QString &to);

// The store's log of a range, keyed "{from}|{to}" (a key without "|" reads as
// two empty bounds). Without a store: an empty, not truncated log at once.
extern const AsyncFamily<StaffActivityLog> staffActivityLogProvider;
// One account's activities, keyed "{staffId}|{from}|{to}". Without a store it
// stays loading; an empty staff id gives an empty list at once.
extern const AsyncFamily<QList<StaffActivity>> employeeActivityProvider;

}  // namespace quoven
