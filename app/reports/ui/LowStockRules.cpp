/*
 * Ranks low-stock entries by urgency and turns them into bar fills and display text. lowStockOrder
 * compares two entries, using stockFillRatio as its last criterion, and sortedLowStock applies it
 * to a copy. lowStockCompactLine does not sort, so its caller must pass a list that is already in
 * order.
 */
#include "reports/ui/LowStockRules.h"

#include "ui/Format.h"

#include <algorithm>

namespace quoven {

namespace {

QString stockNumber(double value)
{
    // The 'g' format drops trailing zeros, so 5.0 reads "5", and 15 digits hide binary rounding,
    // so 0.1 + 0.2 reads "0.3".
    return QString::number(value, 'g', 15);
}

}  // namespace

double stockFillRatio(const LowStockEntry &entry)
{
    if (entry.currentQuantity <= 0)
        return 0;
    if (entry.minQuantity <= 0)
        return 1;
    // The minimum is above zero here, so the division is sound: 2 of 5 gives 0.4, and 8 of 5 is
    // cut to 1.
    return std::clamp(entry.currentQuantity / entry.minQuantity, 0.0, 1.0);
}

double lowStockFill(const LowStockEntry &entry)
{
    return std::clamp(entry.daysLeftFraction.value_or(stockFillRatio(entry)), 0.0, 1.0);
}

int lowStockOrder(const LowStockEntry &a, const LowStockEntry &b)
{
    // An entry without a level compares unequal to "OUT" and so counts as not out.
    const bool aOut = a.level == u"OUT";
    const bool bOut = b.level == u"OUT";
    if (aOut != bOut)
        return aOut ? -1 : 1;
    // A known number of days outranks an unknown one, whatever the fill ratios are.
    if (a.daysLeft.has_value() != b.daysLeft.has_value())
        return a.daysLeft ? -1 : 1;
    if (a.daysLeft && b.daysLeft && *a.daysLeft != *b.daysLeft)
        return *a.daysLeft < *b.daysLeft ? -1 : 1;
    const double fa = stockFillRatio(a);
    const double fb = stockFillRatio(b);
    if (fa == fb)
        return 0;
    return fa < fb ? -1 : 1;
}

QList<LowStockEntry> sortedLowStock(const QList<LowStockEntry> &entries)
{
    QList<LowStockEntry> sorted = entries;
    // The stable sort keeps entries that compare equal in their incoming order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const LowStockEntry &a, const LowStockEntry &b) { return lowStockOrder(a, b) < 0; });
    return sorted;
}

QString lowStockQuantityText(const LowStockEntry &entry, bool withMinimum)
{
    QString text = quantityWithUnit(stockNumber(entry.currentQuantity), entry.unit);
    if (withMinimum)
        text += QStringLiteral(" / ") + quantityWithUnit(stockNumber(entry.minQuantity), entry.unit);
    return text;
}

QString lowStockCompactLine(const QList<LowStockEntry> &sorted, const AppLocalizations &texts, bool narrowWindow)
{
    if (sorted.isEmpty())
        return {};
    const LowStockEntry &first = sorted.first();
    const QString current = quantityWithUnit(stockNumber(first.currentQuantity), first.unit);
    const QString minimum = quantityWithUnit(stockNumber(first.minQuantity), first.unit);
    QString line;
    // Days left take the place of the threshold, so the window's width matters only when there is
    // no such label.
    if (first.daysLeftLabel)
        line = current + QStringLiteral(" · ") + *first.daysLeftLabel;
    else if (narrowWindow)
        line = current + pickText(texts, QStringLiteral(" · ngưỡng "), QStringLiteral(" · threshold ")) + minimum;
    else
        line = current
               + pickText(texts, QStringLiteral(" còn lại · ngưỡng "), QStringLiteral(" left · threshold ")) + minimum;
    if (sorted.size() > 1)
        line += QStringLiteral(" · +") + QString::number(sorted.size() - 1)
                + pickText(texts, QStringLiteral(" khác"), QStringLiteral(" more"));
    return line;
}

}  // namespace quoven
