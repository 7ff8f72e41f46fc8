#pragma once

#include "core/texts/AppTexts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace quoven {

struct SalesPoint;

// Chart amounts: 1.5tr, 2tr (whole millions without a decimal), 15k
// (thousands rounded, halves away from zero), 850. "." is the decimal mark
// in both languages.
QString moneyShort(double amount);

// A "yyyy-MM-dd" date written "dd/MM" (the report periods' short date); any
// other text comes back as it is.
QString dayMonthLabel(const QString &date);

// The weekday of a "dd/MM" series label and whether it is `today`; the label
// itself (and false) when it is not a day that exists. A month more than one
// ahead of today's belongs to last year (a December label in January).
std::pair<QString, bool> weekdayDayLabel(const AppLocalizations &texts, const QString &label, const QDate &today);

// The name of a payment method code, matched upper-cased; an unknown code
// comes back upper-cased.
QString paymentMethodLabel(const QString &method, const AppLocalizations &texts);

// A method's whole-percent share of the total (halves away from zero); 0 for
// every method when the total is 0 or less.
double paymentShare(double revenue, double totalRevenue);
int paymentSharePercent(double revenue, double totalRevenue);

// Charts label every s-th point, s = ceil(n / 8) kept within 1..n.
int chartLabelStep(qsizetype pointCount);
// The line chart's top: the highest revenue × 1.3 (wide) or × 1.15; 1 when
// no point has revenue.
double lineChartTop(const QList<SalesPoint> &points, bool wide);
// The amounts a revenue chart writes on its vertical axis: 0 and the
// multiples of one round step (1, 2, 2.5 or 5 times a power of ten, at least
// 1) up to `top`, so that the axis reads in whole short amounts ("500k",
// "1tr", "1.5tr") instead of fractions of an odd top; at most five values,
// and only 0 for a chart without revenue (a top of 1 or less).
QList<double> revenueAxisTicks(double top);
// The bar chart's top: the highest revenue × 1.15; 1 when none has revenue.
double barChartTop(const QList<SalesPoint> &points);
// The first point of the highest revenue; none when no revenue is above 0.
std::optional<qsizetype> peakIndex(const QList<SalesPoint> &points);

}  // namespace quoven
