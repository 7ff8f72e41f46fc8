/*
 * Loads the shifts assigned to employees within a date range. shiftAssignmentsProvider is keyed by
 * the range, and loadAttendanceRange passes its two ends to fetchShiftAssignments, which awaits
 * the list and reads each record through fromJson. The roster page groups the result by employee
 * and day.
 */
#include "attendance/ShiftAssignments.h"

#include "attendance/AttendanceRange.h"
#include "staff/HrRepository.h"

#include "core/net/RecordFields.h"
#include "core/net/RecordList.h"
#include "core/refresh/AppResetList.h"

namespace quoven {

ShiftAssignment ShiftAssignment::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    ShiftAssignment a;
    a.id = text(json, QLatin1StringView("id"));
    a.employeeId = text(json, QLatin1StringView("employee_id"));
    a.employeeName = text(json, QLatin1StringView("employee_name"));
    a.shiftId = text(json, QLatin1StringView("shift_id"));
    a.shiftName = text(json, QLatin1StringView("shift_name"));
    // The date and times stay the server's text. rosterDayMap uses the date as a key and sorts by
    // the start time as text, so changing their form here would break both lookup and order.
    a.workDate = text(json, QLatin1StringView("work_date"));
    a.startTime = text(json, QLatin1StringView("start_time"));
    a.endTime = text(json, QLatin1StringView("end_time"));
    // The fallback is the value the field starts with, so a reply without a status leaves it
    // unchanged.
    a.status = text(json, QLatin1StringView("status"), a.status);
    return a;
}

namespace {

// Built outside the coroutine: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList shiftAssignmentsSegments()
{
    return {QStringLiteral("assignments")};
}

}  // namespace

QCoro::Task<QList<ShiftAssignment>> fetchShiftAssignments(std::shared_ptr<HrRepository> repository,
                                                          QString storeId, QString from, QString to)
{
    const QStringList segments = shiftAssignmentsSegments();
    // The arguments are passed on without std::move, so this frame keeps its own hold on the
    // repository until the reply arrives.
    const QJsonArray list = co_await fetchAttendanceRangeList(repository, storeId, segments, from, to);
    // Plain recordListOf is enough, without the LocalMomentScope of attendanceListOf, because
    // fromJson converts no moments to the PC's zone.
    co_return recordListOf<ShiftAssignment>(list, "shift assignments");
}

const AsyncFamily<QList<ShiftAssignment>> shiftAssignmentsProvider(
    "shiftAssignments", [](Ref &ref, const QString &key) {
        return loadAttendanceRange<QList<ShiftAssignment>>(ref, key, fetchShiftAssignments);
    });

namespace {
// Takes the address of the provider above and so must follow it in this file.
const AppResetListEntry shiftAssignmentsResetEntry{&shiftAssignmentsProvider};
}  // namespace

}  // namespace quoven
