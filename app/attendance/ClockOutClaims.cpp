/*
 * Loads the clock-out claims of a date range, sends the decision on a single claim and words the
 * difference a claim makes. Loading runs from the provider through loadAttendanceRange to
 * fetchClockOutClaims, which converts the reply into ClockOutClaim values. Approving and rejecting
 * are separate posts that share the path builder and the check for an empty id. They do not touch
 * the provider, so a list already loaded is not refreshed by them.
 */
#include "attendance/ClockOutClaims.h"

#include "attendance/AttendanceRange.h"
#include "staff/HrRepository.h"

#include "core/net/RecordFields.h"
#include "core/net/RecordList.h"
#include "core/refresh/AppResetList.h"
#include "core/upload/InvalidArgument.h"

#include <QJsonObject>

namespace quoven {

ClockOutClaim ClockOutClaim::fromJson(const QJsonObject &json)
{
    using namespace recordfields;
    ClockOutClaim c;
    c.id = text(json, QLatin1StringView("id"));
    c.staffName = text(json, QLatin1StringView("staff_name"));
    c.workDate = text(json, QLatin1StringView("work_date"));
    // Both clock-outs go through attendanceMoment, so guess and claim are on the same clock and
    // can be shown side by side.
    c.guessedClockOutAt = attendanceMoment(json, QLatin1StringView("guessed_clock_out_at"));
    c.claimedClockOutAt = attendanceMoment(json, QLatin1StringView("claimed_clock_out_at"));
    c.guessedMinutes = integer(json, QLatin1StringView("guessed_minutes"));
    c.claimedMinutes = integer(json, QLatin1StringView("claimed_minutes"));
    c.guessedOtMinutes = integer(json, QLatin1StringView("guessed_ot_minutes"));
    c.claimedOtMinutes = integer(json, QLatin1StringView("claimed_ot_minutes"));
    c.claimReason = text(json, QLatin1StringView("claim_reason"));
    // Read for their type check alone. The two times use optionalTime directly, as a value that is
    // thrown away needs no move to the store's clock.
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

// The id sits in the middle of the path, between "attendance" and "clockout-claim", with the
// decision last.
QStringList claimDecisionSegments(const QString &id, const QString &decision)
{
    return {QStringLiteral("attendance"), id, QStringLiteral("clockout-claim"), decision};
}

QJsonObject claimReasonBody(const QString &reason)
{
    return QJsonObject{{QStringLiteral("reason"), reason}};
}

void refuseEmptyClaimId(const QString &id)
{
    // An empty segment would post to ".../attendance//clockout-claim/...".
    if (id.isEmpty())
        throw InvalidArgument(QStringLiteral("id"), QStringLiteral("a claim without an id"));
}

}  // namespace

// Owns its arguments by value so they outlive the await, and keeps the parameter order that
// loadAttendanceRange calls with.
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
// Defined after the provider whose address it takes, so the provider is constructed first.
const AppResetListEntry clockOutClaimsResetEntry{&clockOutClaimsProvider};
}  // namespace

QCoro::Task<> approveClockOutClaim(std::shared_ptr<HrRepository> repository, QString storeId, QString id)
{
    // Runs before the path is built. As this is a coroutine, the exception reaches the caller when
    // the task is awaited, not from the call itself.
    refuseEmptyClaimId(id);
    const QStringList segments = claimDecisionSegments(id, QStringLiteral("approve"));
    co_await repository->post(storeId, segments, RequestBody());
}

QCoro::Task<> rejectClockOutClaim(std::shared_ptr<HrRepository> repository, QString storeId, QString id,
                                  QString reason)
{
    // The id is checked here but the reason is not: an empty reason is sent as an empty string.
    refuseEmptyClaimId(id);
    const QStringList segments = claimDecisionSegments(id, QStringLiteral("reject"));
    const QJsonObject body = claimReasonBody(reason);
    co_await repository->post(storeId, segments, body);
}

// The sign is written separately from the magnitude so that a minus can be U+2212 instead of the
// hyphen QString::number gives. Deltas of 45 and 30 give "+45 min — 30 of it overtime", 45 and 45
// give "+45 min — all of it overtime", and -20 and 0 give "−20 min".
QString claimDeltaText(const AppLocalizations &texts, qint64 minutesDelta, qint64 overtimeDelta)
{
    // Zero counts as positive and reads "+0", matching the tone claimDeltaTone gives it.
    const QString sign = minutesDelta >= 0 ? QStringLiteral("+") : QString(QChar(0x2212));
    const QString d = sign + QString::number(minutesDelta < 0 ? -minutesDelta : minutesDelta);
    const qint64 size = minutesDelta < 0 ? -minutesDelta : minutesDelta;
    const QString o = QString::number(overtimeDelta);
    // Overtime that is unchanged or shrinks is left out of the text.
    if (overtimeDelta <= 0)
        return pickText(texts, d + QStringLiteral(" phút"), d + QStringLiteral(" min"));
    // Compared with the magnitude, not the signed delta. Overtime equal to or above it falls
    // through to the last wording.
    if (overtimeDelta < size)
        return pickText(texts, d + QStringLiteral(" phút — trong đó ") + o + QStringLiteral(" phút tăng ca"),
                        d + QStringLiteral(" min — ") + o + QStringLiteral(" of it overtime"));
    return pickText(texts, d + QStringLiteral(" phút — toàn bộ là tăng ca"),
                    d + QStringLiteral(" min — all of it overtime"));
}

ChipTone claimDeltaTone(qint64 minutesDelta)
{
    return minutesDelta >= 0 ? ChipTone::warning : ChipTone::success;
}

}  // namespace quoven
