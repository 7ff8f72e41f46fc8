#include "attendance/ClockOutClaims.h"

#include "attendance/AttendanceRange.h"
#include "staff/HrRepository.h"

#include "core/net/RecordFields.h"
#include "core/net/RecordList.h"
#include "core/refresh/AppResetList.h"

namespace quoven {

ClockOutClaim ClockOutClaim::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    ClockOutClaim c;
    c.id = text(json, QLatin1StringView("id"));
    c.staffName = text(json, QLatin1StringView("staff_name"));
    c.workDate = text(json, QLatin1StringView("work_date"));
    c.guessedClockOutAt = attendanceMoment(json, QLatin1StringView("guessed_clock_out_at"));
    c.claimedClockOutAt = attendanceMoment(json, QLatin1StringView("claimed_clock_out_at"));
    c.guessedMinutes = integer(json, QLatin1StringView("guessed_minutes"));
    c.claimedMinutes = integer(json, QLatin1StringView("claimed_minutes"));
    c.guessedOtMinutes = integer(json, QLatin1StringView("guessed_ot_minutes"));
    c.claimedOtMinutes = integer(json, QLatin1StringView("claimed_ot_minutes"));
    c.claimReason = text(json, QLatin1StringView("claim_reason"));
    optionalText(json, QLatin1StringView("staff_id"));
    optionalTime(json, QLatin1StringView("clock_in_at"));
    optionalTime(json, QLatin1StringView("claimed_at"));
    return c;
}

namespace {

// Built outside the coroutine: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList clockOutClaimsSegments()
{
    return {QStringLiteral("attendance"), QStringLiteral("clockout-claims")};
}

}  // namespace

QCoro::Task<QList<ClockOutClaim>> fetchClockOutClaims(std::shared_ptr<HrRepository> repository, QString storeId,
                                                      QString from, QString to)
{
    const QStringList segments = clockOutClaimsSegments();
    const QJsonArray list = co_await fetchAttendanceRangeList(repository, storeId, segments, from, to);
    co_return recordListOf<ClockOutClaim>(list, "clock-out claims");
}

const AsyncFamily<QList<ClockOutClaim>> clockOutClaimsProvider(
    "clockOutClaims", [](Ref &ref, const QString &key) {
        return loadAttendanceRange<QList<ClockOutClaim>>(ref, key, fetchClockOutClaims);
    });

namespace {
const AppResetListEntry clockOutClaimsResetEntry{&clockOutClaimsProvider};
}  // namespace

}  // namespace quoven
