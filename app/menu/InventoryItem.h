#pragma once

#include "core/texts/AppTexts.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace quoven {

// One ingredient of the store's stock as the server judges it. Quantities
// are kept as received (whole or real); the level is the server's stock
// code ("OUT", "CRITICAL", "LOW", "OK", "OVERSTOCK", "NO_RECENT_USE") or none.
struct InventoryItem
{
    QString id;
    QString name;
    QString unit;
    double currentQuantity = 0;
    double minQuantity = 0;  // the alert threshold
    std::optional<QString> level;
    std::optional<double> daysLeft;

    bool operator==(const InventoryItem &) const = default;
};

// Stock movement types of an adjustment.
inline const QString stockMovementImport = QStringLiteral("IMPORT");  // stock in, adds
inline const QString stockMovementExport = QStringLiteral("EXPORT");  // stock out, removes

// One JSON object to an item. A missing or non-text "id", or any key of the
// wrong JSON type (also "status" and "daily_rate", read but not kept),
// throws RecordParseFailure so the whole list fails instead of showing a
// half-read one.
InventoryItem parseInventoryItem(const QJsonObject &json);

// Low by the level when there is one ("OUT", "CRITICAL", "LOW"); without a
// level, at or below the threshold.
bool isLowStock(const InventoryItem &item);

// The runway as a bar fill: 0 for "OUT", none without days left, else
// days ÷ 60 held to 0.04..1 (a sliver shows while any time is left).
std::optional<double> daysLeftFraction(const InventoryItem &item);

// Days of stock left as every page reads them (the inventory, the low-stock
// card, the stock forecast): none when the server cannot tell, else never
// below 0 (a runway below 0 means the stock is already gone).
std::optional<double> stockDaysLeftOf(const QJsonObject &json);

// The one text of days left on every page: "Đã hết" / "Out of stock" when
// out, "còn dưới 1 ngày" / "under a day left", "còn ~N ngày" / "~N days
// left"; none without days left.
std::optional<QString> stockDaysLeftText(const AppLocalizations &texts, std::optional<double> days, bool out);

// stockDaysLeftText for an item.
std::optional<QString> daysLeftLabel(const InventoryItem &item, const AppLocalizations &texts);

// The stock bar's fill, 0..1: the runway when known, else the stock against
// four times the threshold (held to 0.08..1). An ingredient with nothing
// left shows an empty bar; one with stock and no threshold a full one.
double stockFillFraction(const InventoryItem &item);

// A quantity in the table's number format: "." groups and "," marks the
// fraction in Vietnamese, the other way round in English; at most three
// fraction digits.
QString formatStockQuantity(const AppLocalizations &texts, double value);

// A quantity typed into a stock form: the trimmed text as a whole or real
// number; empty or unreadable text (a lone point, two points) reads as 0.
double readStockQuantity(const QString &text);

}  // namespace quoven
