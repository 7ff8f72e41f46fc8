#pragma once

#include "attendance/AttendanceHistory.h"

#include "core/texts/AppTexts.h"
#include "ui/ChipTone.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace quoven {

// One staff member's row of the week grid: the name and position of their
// first record (a later one fills an empty position) and their records by
// "work_date" text, each day in reply order. No staff id is kept.
struct AttendanceGridRow
{
    QString name;
    QString position;
    QHash<QString, QList<AttendanceRecord>> byDay;
};

// "08:02–≈17:30": clock-in, en dash, "≈" on a shift the system closed, the
// clock-out; a missing time is left empty ("08:02–" while on shift).
QString shiftTimesText(const AttendanceRecord &record);
// The chip's tooltip: the times, then what applies of refused, late, to
// review, how the clock-out was set and the worked time, joined by " · ".
QString attendanceShiftTooltip(const AttendanceRecord &record, const AppLocalizations &texts);
// Destructive when refused, else warning when late, else success.
ChipTone attendanceShiftTone(const AttendanceRecord &record);
// The rows of a week's records, keyed by staff id (or "name:" + name without
// one), sorted by name in UTF-16 units: no collation, so the order is the
// same on every PC.
QList<AttendanceGridRow> groupAttendanceRows(const QList<AttendanceRecord> &records);
// 96 for one shift on the row's busiest shown day, 28 more per further shift.
int attendanceRowHeight(const AttendanceGridRow &row, const QList<QDate> &days);

// The counts of the totals under the grid, over every record of the reply
// (also those dated outside the shown days).
struct AttendanceTotals
{
    int shifts = 0;
    int late = 0;
    int flagged = 0;
    int autoClosed = 0;
    int pendingClaims = 0;  // auto-closed with a claim waiting
};

AttendanceTotals attendanceTotalsOf(const QList<AttendanceRecord> &records);

// "Tổng: 12 ca · 2 trễ" / "Total: 12 shifts · 2 late".
QString attendanceTotalsText(const AppLocalizations &texts, const AttendanceTotals &totals);
// "· 3 lần vào ca không xác minh được vị trí" / "· 3 clock-ins with unverified location".
QString unverifiedClockInsText(const AppLocalizations &texts, int count);
// "2 lời khai giờ ra chờ bạn duyệt" / "2 clock-out claims waiting for you".
QString pendingClaimsText(const AppLocalizations &texts, int count);
// The notice that the system set some clock-outs.
QString autoClosedNoticeText(const AppLocalizations &texts, int count);

}  // namespace quoven
