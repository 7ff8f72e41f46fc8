#pragma once

#include "attendance/RosterWeek.h"

#include "core/texts/AppTexts.h"

#include <QDate>
#include <QList>
#include <QString>

class QWidget;

namespace quoven {

class DialogRoute;

// What the day dialog closed with: "Thêm ca" closes it with
// rosterDayAddShift, a line's "Xoá" with that line's index; Back with
// nothing.
inline constexpr int rosterDayAddShift = -1;

// "Ca ngày T4 17/12/2026": the day's shifts of one employee, each with its
// dot and times; "Xoá" per shift and "Thêm ca" only when the user may
// operate.
QWidget *rosterDayDialogCard(DialogRoute &route, const AppLocalizations &t, bool mayOperate, const QDate &day,
                             const QString &employeeName, const QList<ShiftAssignment> &shifts,
                             const RosterLookups &lookups);

}  // namespace quoven
