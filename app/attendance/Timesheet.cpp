/*
 * Loads the timesheet rows of a date range and checks their field types without keeping any
 * figure. The provider passes its range key to loadAttendanceRange, which runs the fetch, and the
 * list is read row by row through fromJson.
 */
#include "attendance/Timesheet.h"

#include "attendance/AttendanceRange.h"
#include "staff/HrRepository.h"

#include "core/net/RecordFields.h"
#include "core/net/RecordList.h"
#include "core/refresh/AppResetList.h"

namespace quoven {

TimesheetRow TimesheetRow::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    // The results are dropped on purpose: these calls are here for the exception they throw on a
    // wrong type. Without them a malformed row would pass unnoticed.
    optionalText(json, QLatin1StringView("staff_id"));
    optionalText(json, QLatin1StringView("staff_name"));
    optionalInteger(json, QLatin1StringView("days"));
    optionalInteger(json, QLatin1StringView("minutes_worked"));
    optionalInteger(json, QLatin1StringView("open_records"));
    optionalInteger(json, QLatin1StringView("flagged_count"));
    // Rows hold nothing, so any two are equal, and two loaded lists differ only by their length.
    return {};
}

namespace {

// Built outside the coroutine: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList timesheetSegments()
{
    return {QStringLiteral("timesheet")};
}

}  // namespace

QCoro::Task<QList<TimesheetRow>> fetchTimesheet(std::shared_ptr<HrRepository> repository, QString storeId,
                                                QString from, QString to)
{
    const QStringList segments = timesheetSegments();
    const QJsonArray list = co_await fetchAttendanceRangeList(repository, storeId, segments, from, to);
    co_return recordListOf<TimesheetRow>(list, "timesheet");
}

const AsyncFamily<QList<TimesheetRow>> timesheetProvider("timesheet", [](Ref &ref, const QString &key) {
    return loadAttendanceRange<QList<TimesheetRow>>(ref, key, fetchTimesheet);
});

namespace {
const AppResetListEntry timesheetResetEntry{&timesheetProvider};
}  // namespace

}  // namespace quoven
