/*
 * Does the calendar arithmetic of the week grid: finds a week's Monday, lists its days, labels
 * them and builds the key its lists are loaded by. The other functions take the Monday as given
 * and do not align it, so pass a date through weekStartOf first.
 */
#include "attendance/AttendanceWeek.h"

#include "ui/dates/StoreTime.h"

namespace quoven {

const StateProvider<std::optional<QDate>> attendanceWeekProvider(
    "attendanceWeek", [](Ref &) { return std::optional<QDate>(); }, ProviderLifetime::keepAlive);

QDate weekStartOf(const QDate &day)
{
    if (!day.isValid())
        return {};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday: a Wednesday goes back 2 days, a Sunday 6,
    // a Monday none.
    return day.addDays(1 - day.dayOfWeek());
}

QDate currentAttendanceWeek()
{
    // Near midnight the PC and the store can be on different dates, and around a Monday that would
    // mean a different week.
    return weekStartOf(storeToday());
}

QList<QDate> attendanceWeekDays(const QDate &weekStart)
{
    QList<QDate> days;
    days.reserve(7);
    for (int i = 0; i < 7; ++i)
        days.append(weekStart.addDays(i));
    return days;
}

QString weekRangeLabel(const AppLocalizations &texts, const QDate &weekStart)
{
    const QDate last = weekStart.addDays(6);
    return pickText(texts, QStringLiteral("Tuần "), QStringLiteral("Week ")) + weekStart.toString(QStringLiteral("dd"))
           + QChar(0x2013) + last.toString(QStringLiteral("dd/MM"));
}

QString attendanceDayLabel(const QDate &day)
{
    static const char *const labels[] = {"T2", "T3", "T4", "T5", "T6", "T7", "CN"};
    // An invalid date has weekday 0, which would index before the table; 1 keeps the lookup in
    // range.
    const int weekday = day.isValid() ? day.dayOfWeek() : 1;
    return QString::fromLatin1(labels[weekday - 1]) + u' ' + day.toString(QStringLiteral("dd"));
}

QString attendanceRangeKey(const QDate &weekStart)
{
    // The end day is the Sunday itself, not the following Monday. attendanceRangeQuery splits the
    // text at this bar.
    return formatQueryDate(weekStart) + u'|' + formatQueryDate(weekStart.addDays(6));
}

}  // namespace quoven
