#pragma once

#include "reports/ui/KpiTile.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace quoven {

// Today's figure against yesterday's as a signed, rounded percentage: "mới"
// (new) when yesterday had none, "—" when neither day had any.
KpiDelta percentDelta(double today, double yesterday);
// The difference in units: "±0 đơn", "+2 đơn", "-2 đơn".
KpiDelta countDelta(qint64 today, qint64 yesterday, const QString &unit);

// The revenue chart's series key "{start}|{today}" on the store's calendar
// (the server counts its days there): the start lies 6 (seven-day view) or
// 29 days before the store's today.
QString dashboardSeriesKey(const QDateTime &now, bool sevenDays);
// "{first day}|{last day}" of the month holding `today`.
QString dashboardMonthKey(const QDate &today);

}  // namespace quoven
