/*
 * Turns one attendance record into the texts and state a shift history row needs, and picks which
 * records are listed. The functions keep no state: the outcome is worked out from the record
 * first, and its label and chip tone are then looked up from that outcome alone. The filter exists
 * in an index form that does the work and a record form built on it. A failed load is turned into
 * a sentence here too.
 */
#include "attendance/ShiftOutcome.h"

#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"
#include "core/time/StoreClock.h"
#include "ui/Folding.h"

namespace quoven {

ShiftOutcome shiftOutcomeOf(const AttendanceRecord &record)
{
    // The order of these tests is the ranking. A record that is both rejected and flagged reads as
    // rejected, and one that was accepted but has no clock-out still reads as open.
    if (record.rejected)
        return ShiftOutcome::rejected;
    if (record.flagged)
        return ShiftOutcome::pending;
    if (!record.clockOutAt)
        return ShiftOutcome::open;
    if (record.reviewDecision == u"ACCEPTED")
        return ShiftOutcome::accepted;
    return ShiftOutcome::normal;
}

ShiftOutcomeFace shiftOutcomeFace(const AppLocalizations &texts, ShiftOutcome outcome)
{
    switch (outcome) {
    case ShiftOutcome::open:
        return {pickText(texts, QStringLiteral("Đang trong ca"), QStringLiteral("Still on shift")), ChipTone::success};
    case ShiftOutcome::normal:
        return {pickText(texts, QStringLiteral("Bình thường"), QStringLiteral("Normal")), ChipTone::neutral};
    case ShiftOutcome::pending:
        return {pickText(texts, QStringLiteral("Cần xem lại"), QStringLiteral("To review")), ChipTone::warning};
    case ShiftOutcome::accepted:
        return {pickText(texts, QStringLiteral("Đã chấp nhận"), QStringLiteral("Accepted")), ChipTone::primary};
    case ShiftOutcome::rejected:
        // Leaves the switch for the return below it, so that every path gives a face, even for a
        // value outside the listed ones.
        break;
    }
    return {pickText(texts, QStringLiteral("Đã từ chối"), QStringLiteral("Rejected")), ChipTone::destructive};
}

bool isCapAutoClosed(const AttendanceRecord &record)
{
    return record.autoClosed && record.autoClosedReason == u"CAP";
}

QString workedDurationText(const AttendanceRecord &record, const AppLocalizations &texts)
{
    if (!record.clockOutAt)
        return QStringLiteral("—");
    // 450 minutes split into 7 and 30 and read "7h 30m", 420 read "7h". Zero hours are tested
    // first, so 0 minutes read "0m" and not "0h".
    const qint64 hours = record.minutesWorked / 60;
    const qint64 minutes = record.minutesWorked % 60;
    const QString unit = pickText(texts, QStringLiteral("p"), QStringLiteral("m"));
    if (hours == 0)
        return QString::number(minutes) + unit;
    if (minutes == 0)
        return QString::number(hours) + u'h';
    return QString::number(hours) + QStringLiteral("h ") + QString::number(minutes) + unit;
}

QString shiftInOutText(const AttendanceRecord &record)
{
    const QString in = record.clockInAt ? formatStoreTime(*record.clockInAt, QStringLiteral("HH:mm")) : QStringLiteral("—");
    QString out = QStringLiteral("—");
    if (record.clockOutAt) {
        out = formatStoreTime(*record.clockOutAt, QStringLiteral("HH:mm"));
        // U+2248 is the "≈" sign. It is added inside the clock-out branch, so the dash of a
        // missing clock-out is left bare.
        if (record.autoClosed)
            out.prepend(QChar(0x2248));
    }
    return in + QStringLiteral(" – ") + out;
}

QString shiftReviewNote(const AttendanceRecord &record)
{
    QStringList parts;
    if (!record.reviewReason.isEmpty())
        parts << record.reviewReason;
    if (!record.reviewByName.isEmpty())
        parts << QStringLiteral("— ") + record.reviewByName;
    // Joining puts the blank between the two parts only when both are there; a reason or a
    // reviewer alone gets no stray blank.
    return parts.join(u' ');
}

QList<int> shiftHistoryShownIndices(const QList<AttendanceRecord> &records, const std::vector<QString> &foldedNames,
                                    const QString &foldedSearch, bool autoClosedOnly)
{
    // The folded names are used only when there is one for each record. Otherwise, as with the
    // empty list from filterShiftHistory, each name is folded on the spot, so the index below
    // cannot run past the list.
    const bool folded = foldedNames.size() == size_t(records.size());
    QList<int> shown;
    shown.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const AttendanceRecord &record = records.at(i);
        if (!foldedSearch.isEmpty()
            && !(folded ? foldedNames[size_t(i)] : foldVietnamese(record.staffName)).contains(foldedSearch))
            continue;
        // Once a claim has left the state none, the record drops out of this view although it
        // stays auto-closed.
        if (autoClosedOnly && !(record.autoClosed && record.claimState == ClaimState::none))
            continue;
        shown.append(int(i));
    }
    return shown;
}

QList<AttendanceRecord> filterShiftHistory(const QList<AttendanceRecord> &records, const QString &foldedSearch,
                                           bool autoClosedOnly)
{
    QList<AttendanceRecord> shown;
    for (int index : shiftHistoryShownIndices(records, {}, foldedSearch, autoClosedOnly))
        shown.append(records.at(index));
    return shown;
}

QString shiftHistoryErrorText(const std::exception_ptr &error, const AppLocalizations &texts)
{
    try {
        // Rethrowing is the way to reach the type behind the pointer, which must not be null. A
        // status other than 400 and any other exception end up at friendlyError, which gets the
        // original pointer.
        std::rethrow_exception(error);
    } catch (const HttpFailure &http) {
        if (http.status == 400)
            return pickText(texts,
                            QStringLiteral("Khoảng thời gian quá rộng (tối đa ~2 tháng). Hãy chọn khoảng ngắn hơn."),
                            QStringLiteral("The range is too wide (about 2 months max). Pick a shorter range."));
    } catch (...) {
    }
    return friendlyError(error, texts);
}

}  // namespace quoven
