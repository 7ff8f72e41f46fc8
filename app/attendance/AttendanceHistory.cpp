/*
 * Loads the worked shifts of a date range and turns the JSON reply into AttendanceRecord values.
 * The provider hands its range key to loadAttendanceRange, which splits it and calls
 * fetchAttendanceHistory once a store is chosen. That coroutine awaits the raw list and converts
 * it with recordListOf. Times pass through attendanceMoment on the way, so the records carry
 * moments on the store's clock.
 */
#include "attendance/AttendanceHistory.h"

#include "attendance/AttendanceRange.h"
#include "staff/HrRepository.h"

#include "core/net/RecordFields.h"
#include "core/net/RecordList.h"
#include "core/refresh/AppResetList.h"

namespace quoven {

ClaimState claimStateOf(const QJsonValue &value)
{
    // A value that is not text becomes an empty string, which matches none of the names below and
    // so ends as none.
    const QString state = value.isString() ? value.toString() : QString();
    if (state == u"PENDING")
        return ClaimState::pending;
    if (state == u"APPROVED")
        return ClaimState::approved;
    if (state == u"REJECTED")
        return ClaimState::rejected;
    return ClaimState::none;
}

AttendanceRecord AttendanceRecord::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    AttendanceRecord r;
    r.staffId = text(json, QLatin1StringView("staff_id"));
    r.staffName = text(json, QLatin1StringView("staff_name"));
    r.workDate = text(json, QLatin1StringView("work_date"));
    r.clockInAt = attendanceMoment(json, QLatin1StringView("clock_in_at"));
    r.clockOutAt = attendanceMoment(json, QLatin1StringView("clock_out_at"));
    r.autoClosed = flag(json, QLatin1StringView("auto_closed"));
    // The raw value is passed instead of being read with text(), so an odd claim state costs just
    // this field and not the whole read, unlike the fields around it.
    r.claimState = claimStateOf(json.value(QLatin1StringView("claim_state")));
    r.autoClosedReason = text(json, QLatin1StringView("auto_closed_reason"));
    r.minutesWorked = integer(json, QLatin1StringView("minutes_worked"));
    r.flagged = flag(json, QLatin1StringView("flagged"));
    r.rejected = flag(json, QLatin1StringView("rejected"));
    r.positionName = text(json, QLatin1StringView("position_name"));
    r.lateMinutes = integer(json, QLatin1StringView("late_minutes"));
    r.late = flag(json, QLatin1StringView("late"));
    r.reviewDecision = text(json, QLatin1StringView("review_decision"));
    r.reviewReason = text(json, QLatin1StringView("review_reason"));
    r.reviewByName = text(json, QLatin1StringView("review_by_name"));
    // The results are dropped. Without these calls a reply with, say, a number under "note" would
    // be accepted.
    optionalText(json, QLatin1StringView("id"));
    optionalText(json, QLatin1StringView("verify_method"));
    optionalInteger(json, QLatin1StringView("distance_m"));
    optionalText(json, QLatin1StringView("note"));
    optionalTime(json, QLatin1StringView("reviewed_at"));
    return r;
}

namespace {

// Built outside the coroutine: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList attendanceHistorySegments()
{
    return {QStringLiteral("attendance"), QStringLiteral("history")};
}

}  // namespace

// The parameters are taken by value because the coroutine frame must own them across the await.
// The signature has to match AttendanceRangeFetch, since the provider passes this function as a
// plain pointer.
QCoro::Task<QList<AttendanceRecord>> fetchAttendanceHistory(std::shared_ptr<HrRepository> repository,
                                                            QString storeId, QString from, QString to)
{
    const QStringList segments = attendanceHistorySegments();
    const QJsonArray list = co_await fetchAttendanceRangeList(repository, storeId, segments, from, to);
    co_return recordListOf<AttendanceRecord>(list, "attendance history");
}

const AsyncFamily<QList<AttendanceRecord>> attendanceHistoryProvider(
    "attendanceHistory", [](Ref &ref, const QString &key) {
        return loadAttendanceRange<QList<AttendanceRecord>>(ref, key, fetchAttendanceHistory);
    });

namespace {
// Holds the provider's address, so it stands after the provider in the same source: it is then
// constructed later and destroyed earlier.
const AppResetListEntry attendanceHistoryResetEntry{&attendanceHistoryProvider};
}  // namespace

}  // namespace quoven
