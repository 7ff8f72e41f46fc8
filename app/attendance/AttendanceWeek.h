#pragma once

#include "core/state/Providers.h"
#include "core/texts/AppTexts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace quoven {

// The week the attendance grid last moved to (its Monday), none until the
// user first moves. App-wide memory for the whole run: not tied to a store,
// not on the reset list, kept over sign-out.
extern const StateProvider<std::optional<QDate>> attendanceWeekProvider;

// The Monday of the week holding `day`. Weeks are counted in calendar days,
// never in 24-hour steps: where the PC's zone has daylight saving a day is
// 23 or 25 hours long, and a step by hours would land on Sunday 23:00.
QDate weekStartOf(const QDate &day);
// The Monday of the store's current week (the days sent to the server are
// the store's).
QDate currentAttendanceWeek();
// The seven days from `weekStart`, Monday first.
QList<QDate> attendanceWeekDays(const QDate &weekStart);
// "Tuần 29–04/01" / "Week 29–04/01": the first day without its month.
QString weekRangeLabel(const AppLocalizations &texts, const QDate &weekStart);
// "T2 06" … "CN 12": the day's short weekday (the same in both languages)
// and its day of the month.
QString attendanceDayLabel(const QDate &day);
// "{monday}|{sunday}" ("yyyy-MM-dd"): the list key of the week.
QString attendanceRangeKey(const QDate &weekStart);

}  // namespace quoven
