/*
 * Formats the changes between two days and builds the date-range keys for the dashboard's data.
 */
#include "reports/ui/DashboardDeltas.h"

#include "ui/dates/StoreTime.h"

#include <cmath>

namespace quoven {

// A zero yesterday is handled first, as it would be the divisor. 9 against 8 is 12.5, shown as
// "+13%"; 7 against 8 gives "-13%". A change that rounds to 0 is neutral.
KpiDelta percentDelta(double today, double yesterday)
{
    if (yesterday == 0) {
        if (today != 0)
            return {QString::fromUtf8("mới"), ChipTone::success};
        return {QString::fromUtf8("—"), ChipTone::neutral};
    }
    // std::round rounds half away from zero, as the tile reads.
    const qint64 p = qint64(std::round((today - yesterday) / yesterday * 100.0));
    if (p == 0)
        return {QStringLiteral("0%"), ChipTone::neutral};
    if (p > 0)
        return {u'+' + QString::number(p) + u'%', ChipTone::success};
    return {QString::number(p) + u'%', ChipTone::destructive};
}

KpiDelta countDelta(qint64 today, qint64 yesterday, const QString &unit)
{
    const qint64 d = today - yesterday;
    if (d == 0)
        return {QString::fromUtf8("±0 ") + unit, ChipTone::neutral};
    if (d > 0)
        return {u'+' + QString::number(d) + u' ' + unit, ChipTone::success};
    return {QString::number(d) + u' ' + unit, ChipTone::destructive};
}

QString dashboardSeriesKey(const QDateTime &now, bool sevenDays)
{
    const QDate today = toStoreTime(now).date();
    // Both ends count: on 15 March the seven-day view starts on 9 March.
    const QDate start = today.addDays(sevenDays ? -6 : -29);
    return formatQueryDate(start) + u'|' + formatQueryDate(today);
}

QString dashboardMonthKey(const QDate &today)
{
    const QDate first(today.year(), today.month(), 1);
    // One month on, one day back finds the month's last day, leap years included: February 2024
    // ends on the 29th.
    return first.toString(Qt::ISODate) + u'|' + first.addMonths(1).addDays(-1).toString(Qt::ISODate);
}

}  // namespace quoven
