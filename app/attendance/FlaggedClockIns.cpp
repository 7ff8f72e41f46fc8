/*
 * Loads the flagged clock-ins of a date range and sends a manager's decision on one of them. The
 * list takes the shared range path: provider, loadAttendanceRange, fetchFlaggedClockIns, then
 * conversion into FlaggedClockIn values. Both public decisions forward to decideFlaggedClockIn and
 * differ in the last path segment alone. A decision leaves the provider's loaded list as it is.
 */
#include "attendance/FlaggedClockIns.h"

#include "attendance/AttendanceRange.h"
#include "staff/HrRepository.h"

#include "core/net/RecordFields.h"
#include "core/net/RecordList.h"
#include "core/refresh/AppResetList.h"
#include "core/upload/InvalidArgument.h"

namespace quoven {

FlaggedClockIn FlaggedClockIn::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    FlaggedClockIn f;
    f.id = text(json, QLatin1StringView("id"));
    f.staffName = text(json, QLatin1StringView("staff_name"));
    f.workDate = text(json, QLatin1StringView("work_date"));
    f.clockInAt = attendanceMoment(json, QLatin1StringView("clock_in_at"));
    f.clockOutAt = attendanceMoment(json, QLatin1StringView("clock_out_at"));
    // Stays optional so that a distance of 0 metres can be told from no distance at all; a plain
    // integer would merge the two.
    f.distanceM = optionalInteger(json, QLatin1StringView("distance_m"));
    f.clockInIp = text(json, QLatin1StringView("clock_in_ip"));
    // The default is true, so a reply without this field is treated as coming from a store that
    // has a location. Most flags in these records default to false.
    f.storeHasLocation = flag(json, QLatin1StringView("store_has_location"), true);
    f.radiusM = integer(json, QLatin1StringView("radius_m"));
    // Type checks whose results are dropped: a wrong kind of value under either name still fails
    // the read.
    optionalText(json, QLatin1StringView("verify_method"));
    optionalInteger(json, QLatin1StringView("minutes_worked"));
    return f;
}

namespace {

// Built outside the coroutines: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList flaggedSegments()
{
    return {QStringLiteral("attendance"), QStringLiteral("flagged")};
}

// The decision follows the id directly, without the extra "clockout-claim" segment that claim
// decisions carry.
QStringList decisionSegments(const QString &id, const QString &decision)
{
    return {QStringLiteral("attendance"), id, decision};
}

QJsonObject reasonBody(const QString &reason)
{
    return QJsonObject{{QStringLiteral("reason"), reason}};
}

// The shared body of both decisions. It takes its arguments by value because they live in the
// coroutine frame until the post finishes; references to a caller's temporaries could dangle by
// then.
QCoro::Task<> decideFlaggedClockIn(std::shared_ptr<HrRepository> repository, QString storeId, QString id,
                                   QString decision, QString reason)
{
    // An empty id would post to ".../attendance//{decision}": refused unsent.
    if (id.isEmpty())
        throw InvalidArgument(QStringLiteral("id"), QStringLiteral("a clock-in without an id"));
    // The reason is sent for either decision, as given, even when empty.
    const QJsonObject body = reasonBody(reason);
    const QStringList segments = decisionSegments(id, decision);
    co_await repository->post(storeId, segments, body);
}

}  // namespace

// Its signature must stay that of AttendanceRangeFetch, or the provider below no longer compiles.
QCoro::Task<QList<FlaggedClockIn>> fetchFlaggedClockIns(std::shared_ptr<HrRepository> repository, QString storeId,
                                                        QString from, QString to)
{
    const QStringList segments = flaggedSegments();
    const QJsonArray list = co_await fetchAttendanceRangeList(repository, storeId, segments, from, to);
    co_return recordListOf<FlaggedClockIn>(list, "flagged clock-ins");
}

const AsyncFamily<QList<FlaggedClockIn>> flaggedClockInsProvider(
    "flaggedClockIns", [](Ref &ref, const QString &key) {
        return loadAttendanceRange<QList<FlaggedClockIn>>(ref, key, fetchFlaggedClockIns);
    });

namespace {
// Placed after the provider, whose address it holds, so that the provider exists first and is
// destroyed last.
const AppResetListEntry flaggedClockInsResetEntry{&flaggedClockInsProvider};
}  // namespace

// Not a coroutine itself: it moves its arguments into decideFlaggedClockIn and returns that task.
// A refused id or a failed post therefore surfaces when the caller awaits the task.
QCoro::Task<> resolveFlaggedClockIn(std::shared_ptr<HrRepository> repository, QString storeId, QString id,
                                    QString reason)
{
    return decideFlaggedClockIn(std::move(repository), std::move(storeId), std::move(id), QStringLiteral("resolve"),
                                std::move(reason));
}

// The decision word becomes part of the URL, so it must stay exactly what the server's path uses.
QCoro::Task<> rejectFlaggedClockIn(std::shared_ptr<HrRepository> repository, QString storeId, QString id,
                                   QString reason)
{
    return decideFlaggedClockIn(std::move(repository), std::move(storeId), std::move(id), QStringLiteral("reject"),
                                std::move(reason));
}

}  // namespace quoven
