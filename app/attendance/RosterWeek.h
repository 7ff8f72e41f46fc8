#pragma once

#include "attendance/RosterStatus.h"
#include "attendance/ShiftAssignments.h"
#include "attendance/ShiftPalette.h"
#include "attendance/ShiftTemplates.h"
#include "staff/Employee.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace quoven {

// The roster's weeks are calendar weeks of the store's days: steps are whole
// days, never 24-hour spans, so a daylight-saving change on the PC cannot
// move a week off its Monday.

class ProviderContainer;

// Whether the signed-in user may write the roster: the owner, or a login
// whose permission set holds "hr.operate". The server checks it again; the
// page only hides what the user may not do.
bool mayOperateRoster(ProviderContainer &container);

// The Monday of the week holding `day`.
QDate rosterWeekStart(const QDate &day);
// The Monday of the store's current week.
QDate currentRosterWeek();
// "T2" (Monday, 1) … "CN" (Sunday, 7), the same in both languages.
QString weekdayShortLabel(int weekday);
// "{Monday}|{Sunday}", each "yyyy-MM-dd": the key of the week's roster and
// statuses.
QString rosterRangeKey(const QDate &weekStart);
// "dd/MM – dd/MM/yyyy" of the week.
QString rosterWeekLabel(const QDate &weekStart);
// "dd–dd/MM" when both days share month and year, else "dd/MM–dd/MM".
QString rosterRangeLabel(const QDate &start, const QDate &end);
// The weekday label, a blank and "dd/MM/yyyy".
QString rosterDayTitle(const QDate &day);
// Today's weekday when today lies in the week, else Monday (1).
int defaultAssignWeekday(const QDate &weekStart, const QDate &today);

// Everyone still on the staff (not "TERMINATED"), in list order.
QList<Employee> rosterEmployees(const QList<Employee> &employees);
// The templates offered for rostering: the active ones, in list order.
QList<ShiftTemplate> activeShiftTemplates(const QList<ShiftTemplate> &templates);

// Employee id -> "yyyy-MM-dd" -> that day's shifts by start time; called-off
// ("CANCELLED") shifts left out.
using RosterDayMap = QHash<QString, QHash<QString, QList<ShiftAssignment>>>;
RosterDayMap rosterDayMap(const QList<ShiftAssignment> &assignments);
QList<ShiftAssignment> rosterDay(const RosterDayMap &map, const QString &employeeId, const QDate &day);

// What the grid knows besides the roster, made afresh on every build: empty
// while either list has no value.
struct RosterLookups
{
    RosterStatusMap statuses;          // assignment id -> attendance status
    QHash<QString, QString> colours;   // template id -> colour text
};
RosterLookups rosterLookups(const std::optional<RosterStatusMap> &statuses,
                            const std::optional<QList<ShiftTemplate>> &templates);
// Green on time, amber late, red no-show; none otherwise.
std::optional<QRgb> rosterStatusDotColour(const RosterLookups &lookups, const ShiftAssignment &assignment);
// The template's palette colour, else the shift name's.
ShiftPaletteEntry rosterShiftColours(const RosterLookups &lookups, const ShiftAssignment &assignment);

}  // namespace quoven
