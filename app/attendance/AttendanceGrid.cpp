/*
 * Turns attendance records into what a week grid shows: rows grouped by person, chip times, tone
 * and tooltip, row heights, and the totals with their notices. Records are first grouped by
 * groupAttendanceRows, and the resulting rows, with their records filed by day text, are what
 * attendanceRowHeight measures. The chip functions work on one record at a time, and the totals
 * are counted from the flat record list, not from the rows. Nothing here keeps state between
 * calls; language is chosen per call through pickText.
 */
#include "attendance/AttendanceGrid.h"

#include "attendance/ShiftOutcome.h"
#include "core/time/StoreClock.h"

#include <QStringList>
#include <algorithm>

namespace quoven {

namespace {

QString clockText(const std::optional<QDateTime> &moment)
{
    // The moment is dereferenced only when set; an absent one becomes empty text, which lets
    // shiftTimesText join both ends without checking them.
    return moment ? formatStoreTime(*moment, QStringLiteral("HH:mm")) : QString();
}

}  // namespace

QString shiftTimesText(const AttendanceRecord &record)
{
    QString text = clockText(record.clockInAt) + QChar(0x2013);
    // The mark follows the dash, so it qualifies the clock-out and not the clock-in. It depends on
    // autoClosed alone, so it appears even if no clock-out time is present.
    if (record.autoClosed)
        text += QChar(0x2248);
    return text + clockText(record.clockOutAt);
}

// Parts are collected in a fixed order and joined after the times, so conditions that do not apply
// leave no stray separator. A shift from 08:02 to 17:30 that is 5 minutes late reads "08:02–17:30
// · 5 minutes late · " and then the worked time.
QString attendanceShiftTooltip(const AttendanceRecord &record, const AppLocalizations &texts)
{
    QStringList parts;
    if (record.rejected)
        parts << pickText(texts, QStringLiteral("Ca bị từ chối"), QStringLiteral("Shift refused"));
    // The flag decides whether lateness is mentioned; lateMinutes supplies just the number, so
    // minutes sent without the flag stay hidden.
    if (record.late) {
        const QString minutes = QString::number(record.lateMinutes);
        parts << pickText(texts, QStringLiteral("Trễ ") + minutes + QStringLiteral(" phút"),
                          minutes + QStringLiteral(" minutes late"));
    }
    if (record.flagged)
        parts << pickText(texts, QStringLiteral("Cần xem lại"), QStringLiteral("To review"));
    // claimState is consulted only for an auto-closed shift, the same condition attendanceTotalsOf
    // puts on a pending claim. Keep the two in step, or the tooltips and the count will disagree.
    if (record.autoClosed) {
        // There is no default branch: a further ClaimState value would add no explanation until it
        // gets its own case.
        switch (record.claimState) {
        case ClaimState::pending:
            parts << pickText(texts, QStringLiteral("Nhân viên đã khai lại giờ ra — chờ bạn duyệt"),
                              QStringLiteral("The employee re-entered their clock-out — waiting for you"));
            break;
        case ClaimState::rejected:
            parts << pickText(texts, QStringLiteral("Đã từ chối lời khai — giữ giờ máy đặt"),
                              QStringLiteral("Claim rejected — keeping the system time"));
            break;
        case ClaimState::none:
        case ClaimState::approved:
            parts << pickText(texts, QStringLiteral("Giờ ra do máy đặt theo ca đã xếp, không phải người bấm"),
                              QStringLiteral("Clock-out set by the system from the rostered shift, not tapped by the "
                                             "person"));
            break;
        }
    }
    // Worked time needs an end, so a shift still running shows none.
    if (record.clockOutAt)
        parts << workedDurationText(record, texts);
    const QString times = shiftTimesText(record);
    return parts.isEmpty() ? times : times + QStringLiteral(" · ") + parts.join(QStringLiteral(" · "));
}

// The order of the tests is the priority: a shift that is both refused and late comes out
// destructive, and its lateness is then told by the tooltip alone.
ChipTone attendanceShiftTone(const AttendanceRecord &record)
{
    if (record.rejected)
        return ChipTone::destructive;
    return record.late ? ChipTone::warning : ChipTone::success;
}

// Makes one pass that finds or creates each person's row, then sorts. Within a day, records keep
// the order they had in the input.
QList<AttendanceGridRow> groupAttendanceRows(const QList<AttendanceRecord> &records)
{
    QList<AttendanceGridRow> rows;
    // Holds positions in rows rather than pointers, because append may move the elements. The
    // positions hold until the sort below, which reorders rows, so no lookup may follow it.
    QHash<QString, qsizetype> indexOfKey;
    for (const AttendanceRecord &record : records) {
        // The prefix keeps a name from matching another person's id. Records without an id share a
        // row when their names are equal, while someone sent both with and without an id gets two
        // rows.
        const QString key = record.staffId.isEmpty() ? QStringLiteral("name:") + record.staffName : record.staffId;
        auto found = indexOfKey.constFind(key);
        if (found == indexOfKey.constEnd()) {
            // The size before the append is the index the new row will take: 0 for the first
            // person, 1 for the second.
            found = indexOfKey.insert(key, rows.size());
            rows.append(AttendanceGridRow{record.staffName, record.positionName, {}});
        }
        AttendanceGridRow &row = rows[*found];
        // The first position that is not empty wins; later, different ones do not replace it.
        if (row.position.isEmpty() && !record.positionName.isEmpty())
            row.position = record.positionName;
        row.byDay[record.workDate].append(record);
    }
    // QString's operator< compares UTF-16 code units, the order asked for.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const AttendanceGridRow &a, const AttendanceGridRow &b) { return a.name < b.name; });
    return rows;
}

// Looks at the passed days alone, so records filed under another date do not stretch the row. With
// at most 3 shifts on a day the height is 96 + 28 * 2 = 152.
int attendanceRowHeight(const AttendanceGridRow &row, const QList<QDate> &days)
{
    // Starting at 1 gives a row without shifts the height of a single one and keeps the factor
    // below from going negative.
    qsizetype busiest = 1;
    // byDay is keyed by the date text as sent, so the day must be written in the same "yyyy-MM-dd"
    // form to match. A day without records yields an empty list of size 0.
    for (const QDate &day : days)
        busiest = std::max(busiest, row.byDay.value(day.toString(Qt::ISODate)).size());
    return 96 + 28 * int(busiest - 1);
}

AttendanceTotals attendanceTotalsOf(const QList<AttendanceRecord> &records)
{
    AttendanceTotals totals;
    totals.shifts = int(records.size());
    for (const AttendanceRecord &record : records) {
        // The counts overlap: one record can add to late, flagged and autoClosed at once, so they
        // need not sum to shifts.
        totals.late += record.late ? 1 : 0;
        totals.flagged += record.flagged ? 1 : 0;
        totals.autoClosed += record.autoClosed ? 1 : 0;
        totals.pendingClaims += record.autoClosed && record.claimState == ClaimState::pending ? 1 : 0;
    }
    return totals;
}

// Uses shifts and late; the other counts of the totals do not appear in this text.
QString attendanceTotalsText(const AppLocalizations &texts, const AttendanceTotals &totals)
{
    const QString n = QString::number(totals.shifts);
    const QString l = QString::number(totals.late);
    return pickText(texts, QStringLiteral("Tổng: ") + n + QStringLiteral(" ca · ") + l + QStringLiteral(" trễ"),
                    QStringLiteral("Total: ") + n + QStringLiteral(" shifts · ") + l + QStringLiteral(" late"));
}

// The text brings its own leading separator, unlike pendingClaimsText, so it can follow other text
// on a line. A count of 0 still produces a sentence; hiding it is up to the caller.
QString unverifiedClockInsText(const AppLocalizations &texts, int count)
{
    const QString u = QString::number(count);
    return pickText(texts, QStringLiteral("· ") + u + QStringLiteral(" lần vào ca không xác minh được vị trí"),
                    QStringLiteral("· ") + u + QStringLiteral(" clock-ins with unverified location"));
}

QString pendingClaimsText(const AppLocalizations &texts, int count)
{
    const QString p = QString::number(count);
    return pickText(texts, p + QStringLiteral(" lời khai giờ ra chờ bạn duyệt"),
                    p + QStringLiteral(" clock-out claims waiting for you"));
}

// Opens with the same "≈" that shiftTimesText puts before such a clock-out, which ties the notice
// to the marked chips.
QString autoClosedNoticeText(const AppLocalizations &texts, int count)
{
    const QString a = QString::number(count);
    return pickText(texts,
                    QStringLiteral("≈ ") + a
                        + QStringLiteral(" ca có giờ ra do máy tự đặt theo ca đã xếp — số giờ này là phỏng đoán, soát "
                                         "lại trước khi chốt lương."),
                    QStringLiteral("≈ ") + a
                        + QStringLiteral(" shifts had their clock-out set automatically from the rostered shift — these "
                                         "hours are an estimate, check them before closing payroll."));
}

}  // namespace quoven
