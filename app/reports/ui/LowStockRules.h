#pragma once

#include "core/texts/AppTexts.h"

#include <QList>
#include <QString>
#include <optional>

namespace quoven {

// What the dashboard's low-stock card reads of one inventory item, with the
// inventory's own days-left fill and text already worked out for it.
struct LowStockEntry
{
    QString id;
    QString name;
    QString unit;
    double currentQuantity = 0;
    double minQuantity = 0;
    std::optional<QString> level;             // "OUT", "CRITICAL", "LOW" …
    std::optional<double> daysLeft;
    std::optional<double> daysLeftFraction;   // the inventory's rule
    std::optional<QString> daysLeftLabel;     // the inventory's rule
    bool operator==(const LowStockEntry &) const = default;
};

// Current over minimum within 0..1; 1 when the minimum is 0 or less, but 0
// whenever nothing is left, so an empty ingredient without a threshold does
// not show a full bar.
double stockFillRatio(const LowStockEntry &entry);
// The bar's fill: the days-left fraction, else stockFillRatio.
double lowStockFill(const LowStockEntry &entry);
// Negative when `a` is more urgent: out of stock first, then those with days
// left (fewest first), then by the lowest stockFillRatio.
int lowStockOrder(const LowStockEntry &a, const LowStockEntry &b);
// A sorted copy; the input keeps its order.
QList<LowStockEntry> sortedLowStock(const QList<LowStockEntry> &entries);

// "2.5kg", with " / 5kg" (the minimum) when `withMinimum`.
QString lowStockQuantityText(const LowStockEntry &entry, bool withMinimum);
// The compact card's line for the most urgent of `entries` (sorted).
QString lowStockCompactLine(const QList<LowStockEntry> &sorted, const AppLocalizations &texts, bool narrowWindow);

}  // namespace quoven
