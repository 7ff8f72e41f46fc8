#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

namespace quoven {

class HrRepository;

// One staff member's totals over a range. The list is loaded and reloaded
// after clock-in decisions but nothing shows its figures, so the record
// keeps none; the reader still checks "staff_id", "staff_name" (texts),
// "days", "minutes_worked", "open_records" and "flagged_count" (numbers):
// a value of the wrong JSON type fails the read with RecordParseFailure.
struct TimesheetRow
{
    static TimesheetRow fromJson(const QJsonObject &json);
    bool operator==(const TimesheetRow &) const = default;
};

// GET "/timesheet" under the store's HR base with "from" and "to".
QCoro::Task<QList<TimesheetRow>> fetchTimesheet(std::shared_ptr<HrRepository> repository, QString storeId,
                                                QString from, QString to);

// The timesheet of a range keyed "{from}|{to}" ("yyyy-MM-dd"); a key
// without "|" fails before anything is sent. Stays loading while no store
// is chosen; on the app-wide reset list.
extern const AsyncFamily<QList<TimesheetRow>> timesheetProvider;

}  // namespace quoven
