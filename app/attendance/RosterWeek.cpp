/*
 * Holds the rules behind the weekly roster grid: who may edit it, which week and labels it shows,
 * and which shifts and colours fill a cell. Most functions are pure and work on lists the caller
 * has already loaded; only mayOperateRoster reads providers, and currentRosterWeek asks for the
 * store's today. The grid's data is indexed first, by rosterDayMap and rosterLookups, and then
 * read cell by cell through rosterDay, rosterStatusDotColour and rosterShiftColours.
 */
#include "attendance/RosterWeek.h"

#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "ui/dates/StoreTime.h"

#include <algorithm>

namespace quoven {

bool mayOperateRoster(ProviderContainer &container)
{
    const std::optional<SignedInUser> user = container.read(signedInUserProvider).user;
    // An owner passes without the permission set being read at all.
    return (user && user->isOwner()) || container.read(permissionSetProvider).contains(QStringLiteral("hr.operate"));
}

QDate rosterWeekStart(const QDate &day)
{
    // Qt counts Monday as 1 and Sunday as 7, so Monday moves by 0, Wednesday by 1 - 3 = -2 and
    // Sunday by -6, back to the Monday before it.
    return day.addDays(1 - day.dayOfWeek());
}

QDate currentRosterWeek()
{
    return rosterWeekStart(storeToday());
}

QString weekdayShortLabel(int weekday)
{
    if (weekday == 7)
        return QStringLiteral("CN");
    // Vietnamese weekday numbers run one ahead of Qt's: Tuesday, 2, becomes "T3" and Saturday, 6,
    // becomes "T7". Sunday has no number and is handled above.
    return QStringLiteral("T%1").arg(weekday + 1);
}

QString rosterRangeKey(const QDate &weekStart)
{
    // Six days on, not seven: both ends belong to the range. The "|" must match what the range
    // providers split their key on.
    return formatQueryDate(weekStart) + u'|' + formatQueryDate(weekStart.addDays(6));
}

QString rosterWeekLabel(const QDate &weekStart)
{
    return weekStart.toString(QStringLiteral("dd/MM")) + QStringLiteral(" – ")
        + weekStart.addDays(6).toString(QStringLiteral("dd/MM/yyyy"));
}

QString rosterRangeLabel(const QDate &start, const QDate &end)
{
    // The year is compared too, so the same month of two different years is not shortened. The 3rd
    // to the 9th of May gives "03–09/05"; the 29th of April to the 5th of May gives "29/04–05/05".
    const bool sameMonth = start.year() == end.year() && start.month() == end.month();
    return start.toString(sameMonth ? QStringLiteral("dd") : QStringLiteral("dd/MM")) + u'–'
        + end.toString(QStringLiteral("dd/MM"));
}

QString rosterDayTitle(const QDate &day)
{
    return weekdayShortLabel(day.dayOfWeek()) + u' ' + day.toString(QStringLiteral("dd/MM/yyyy"));
}

int defaultAssignWeekday(const QDate &weekStart, const QDate &today)
{
    // daysTo is signed: a past week gives more than 6 and a future one a negative number, and both
    // fall back to Monday. From Monday to Sunday it runs from 0 to 6.
    const qint64 days = weekStart.daysTo(today);
    return days >= 0 && days <= 6 ? today.dayOfWeek() : 1;
}

QList<Employee> rosterEmployees(const QList<Employee> &employees)
{
    QList<Employee> kept;
    for (const Employee &employee : employees) {
        // Only this one status is left out, so an employee with an empty or unfamiliar status
        // stays on the roster.
        if (employee.status != u"TERMINATED")
            kept.append(employee);
    }
    return kept;
}

QList<ShiftTemplate> activeShiftTemplates(const QList<ShiftTemplate> &templates)
{
    QList<ShiftTemplate> kept;
    for (const ShiftTemplate &shift : templates) {
        if (shift.isActive)
            kept.append(shift);
    }
    return kept;
}

RosterDayMap rosterDayMap(const QList<ShiftAssignment> &assignments)
{
    RosterDayMap map;
    for (const ShiftAssignment &assignment : assignments) {
        if (assignment.status == u"CANCELLED")
            continue;
        // The [] operators create the employee and the day on first use, so someone whose shifts
        // are all cancelled has no entry.
        map[assignment.employeeId][assignment.workDate].append(assignment);
    }
    for (auto &days : map) {
        for (auto &day : days) {
            // Start times are compared as text, which follows the clock only while hours have two
            // digits: "08:00" sorts before "13:00", but "9:00" would come after it. Shifts with
            // equal starts keep their list order.
            std::stable_sort(day.begin(), day.end(), [](const ShiftAssignment &a, const ShiftAssignment &b) {
                return a.startTime < b.startTime;
            });
        }
    }
    return map;
}

QList<ShiftAssignment> rosterDay(const RosterDayMap &map, const QString &employeeId, const QDate &day)
{
    // value() gives an empty list for an unknown employee or day and adds nothing to the map. The
    // day is matched as text, so workDate has to be written just as formatQueryDate writes it.
    return map.value(employeeId).value(formatQueryDate(day));
}

RosterLookups rosterLookups(const std::optional<RosterStatusMap> &statuses,
                            const std::optional<QList<ShiftTemplate>> &templates)
{
    // Until both are there the grid shows no dots and colours by name, so a
    // late list never repaints half of it.
    RosterLookups lookups;
    if (!statuses || !templates)
        return lookups;
    lookups.statuses = *statuses;
    for (const ShiftTemplate &shift : *templates)
        lookups.colours.insert(shift.id, shift.color);
    return lookups;
}

// An assignment without a status gives "" and so no dot. The colours carry no alpha byte: build
// them with QColor(QRgb), which ignores alpha, as QColor::fromRgba would make them fully
// transparent.
std::optional<QRgb> rosterStatusDotColour(const RosterLookups &lookups, const ShiftAssignment &assignment)
{
    const QString status = lookups.statuses.value(assignment.id);
    if (status == u"ON_TIME")
        return 0x1E9E6A;
    if (status == u"LATE")
        return 0xCA8A04;
    if (status == u"NO_SHOW")
        return 0xDD6B52;
    return std::nullopt;
}

ShiftPaletteEntry rosterShiftColours(const RosterLookups &lookups, const ShiftAssignment &assignment)
{
    // Searching instead of calling value() keeps two cases apart: an unknown template passes
    // nullopt, while a known one with an empty colour passes that empty text.
    const auto found = lookups.colours.constFind(assignment.shiftId);
    const std::optional<QString> colour =
        found == lookups.colours.constEnd() ? std::nullopt : std::optional<QString>(*found);
    return shiftPaletteEntry(assignment.shiftName, colour);
}

}  // namespace quoven
