/*
 * Prepares the numbers and labels of the sales report and its charts. The chart functions build on
 * each other: lineChartTop or barChartTop sets the upper end of the axis from the highest revenue,
 * revenueAxisTicks can then divide such a top into steps, and chartLabelStep thins out the labels
 * along the points. Everything is computed from the arguments, and empty or zero input gives a
 * usable value, so no caller divides by a zero top.
 */
#include "reports/ReportFormat.h"

#include "reports/OrderLabels.h"
#include "reports/SalesReport.h"

#include <algorithm>
#include <cmath>

namespace quoven {

QString moneyShort(double amount)
{
    if (amount >= 1'000'000) {
        const double millions = amount / 1'000'000;
        // Whole millions are split off to avoid a needless decimal: 2,000,000 reads "2tr" and
        // 1,260,000 reads "1.3tr".
        if (std::fmod(amount, 1'000'000) == 0)
            return QString::number(qint64(millions)) + QStringLiteral("tr");
        return QString::number(millions, 'f', 1) + QStringLiteral("tr");
    }
    if (amount >= 1'000)
        return QString::number(qint64(std::round(amount / 1'000))) + u'k';
    return QString::number(qint64(std::round(amount)));
}

QString dayMonthLabel(const QString &date)
{
    const QDate parsed = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    return parsed.isValid() ? parsed.toString(QStringLiteral("dd/MM")) : date;
}

std::pair<QString, bool> weekdayDayLabel(const AppLocalizations &texts, const QString &label, const QDate &today)
{
    const QStringList parts = label.split(u'/');
    if (parts.size() != 2)
        return {label, false};
    bool dayOk = false;
    bool monthOk = false;
    const int day = parts.at(0).toInt(&dayOk);
    const int month = parts.at(1).toInt(&monthOk);
    if (!dayOk || !monthOk)
        return {label, false};
    // The label holds no year, so it is inferred. A month more than one ahead of today's is taken
    // as last year's: in January, "28/12" is the past December, while "01/02" stays in this year.
    const int year = month > today.month() + 1 ? today.year() - 1 : today.year();
    const QDate date(year, month, day);
    if (!date.isValid() || date.day() != day || date.month() != month)
        return {label, false};
    static const char16_t *const vi[] = {u"T2", u"T3", u"T4", u"T5", u"T6", u"T7", u"CN"};
    static const char16_t *const en[] = {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"};
    // Qt numbers the days from 1 for Monday to 7 for Sunday, so subtracting one matches both
    // tables, which start on Monday.
    const int index = date.dayOfWeek() - 1;
    return {pickText(texts, QString::fromUtf16(vi[index]), QString::fromUtf16(en[index])), date == today};
}

// Differs from the overload in OrderLabels by argument order and by its fallback: an unknown "xyz"
// reads "XYZ" here and "xyz" there. Swapping the arguments compiles and silently picks the other
// one.
QString paymentMethodLabel(const QString &method, const AppLocalizations &texts)
{
    return knownPaymentMethodLabel(texts, method).value_or(method.toUpper());
}

double paymentShare(double revenue, double totalRevenue)
{
    if (totalRevenue <= 0)
        return 0;
    return std::clamp(revenue / totalRevenue, 0.0, 1.0);
}

int paymentSharePercent(double revenue, double totalRevenue)
{
    if (totalRevenue <= 0)
        return 0;
    // Not clamped as paymentShare is, and each share is rounded by itself, so three equal parts
    // read 33 each and add up to 99.
    return int(std::round(revenue / totalRevenue * 100));
}

int chartLabelStep(qsizetype pointCount)
{
    if (pointCount <= 0)
        return 1;
    // Division by eight rounded up, which keeps the labels to eight at most. 30 points give 37 / 8
    // = 4, so points 0, 4, up to 28 are labelled.
    const qsizetype step = (pointCount + 7) / 8;
    return int(std::clamp<qsizetype>(step, 1, pointCount));
}

namespace {

double highestRevenue(const QList<SalesPoint> &points)
{
    double m = 0;
    for (const SalesPoint &p : points)
        m = std::max(m, p.revenue);
    return m;
}

}  // namespace

double lineChartTop(const QList<SalesPoint> &points, bool wide)
{
    const double m = highestRevenue(points);
    return m > 0 ? m * (wide ? 1.3 : 1.15) : 1;
}

QList<double> revenueAxisTicks(double top)
{
    QList<double> ticks{0};
    // A top of 1 or less is the chart of a period without revenue.
    if (!(top > 1) || !std::isfinite(top))
        return ticks;
    // About four steps fill the axis; the step is rounded up, so there are
    // never more than four above 0.
    const double raw = top / 4;
    // The step is the first of 1, 2, 2.5, 5 or 10 times the power of ten that reaches raw. For a
    // top of 1150, raw is 287.5 and the power 100, so the step is 500 and the ticks are 0, 500 and
    // 1000.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * magnitude;
    for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
        if (factor * magnitude >= raw) {
            step = factor * magnitude;
            break;
        }
    }
    // Keeps ticks on whole amounts. For a top of 9 the step of 2.5 becomes 3, giving 0, 3, 6 and
    // 9.
    step = std::max(1.0, std::round(step));
    // The tiny allowance keeps a tick that equals the top from being lost to floating-point error.
    for (int k = 1; k <= 4 && k * step <= top * (1 + 1e-9); ++k)
        ticks.append(k * step);
    return ticks;
}

double barChartTop(const QList<SalesPoint> &points)
{
    const double m = highestRevenue(points);
    return m > 0 ? m * 1.15 : 1;
}

std::optional<qsizetype> peakIndex(const QList<SalesPoint> &points)
{
    std::optional<qsizetype> best;
    for (qsizetype i = 0; i < points.size(); ++i) {
        // The strict comparison keeps the earliest of equal peaks, and a period without positive
        // revenue has none.
        if (points.at(i).revenue > 0 && (!best || points.at(i).revenue > points.at(*best).revenue))
            best = i;
    }
    return best;
}

}  // namespace quoven
