/*
 * Reads stock items from JSON and derives what the pages show of them: the low-stock flag, the
 * days-left text, the bar fill and formatted quantities. The server's level takes precedence
 * wherever it decides something, and local arithmetic on quantities serves as the fallback.
 * Parsing holds days left at 0 or above, and the fill and text functions build on that. Formatting
 * follows the user's locale, while reading typed quantities does not.
 */
#include "menu/InventoryItem.h"

#include "core/net/RecordFields.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace quoven {

namespace {

using namespace Qt::StringLiterals;

// False for an item without a level, so callers need no check of their own.
bool levelIs(const InventoryItem &item, QLatin1StringView code)
{
    return item.level && *item.level == code;
}

}  // namespace

InventoryItem parseInventoryItem(const QJsonObject &json)
{
    InventoryItem item;
    item.id = recordfields::requiredText(json, "id"_L1);
    item.name = recordfields::text(json, "name"_L1);
    item.unit = recordfields::text(json, "unit"_L1);
    // An absent quantity becomes 0; with no level either, such an item counts as low.
    item.currentQuantity = recordfields::optionalReal(json, "current_quantity"_L1).value_or(0);
    item.minQuantity = recordfields::optionalReal(json, "min_quantity"_L1).value_or(0);
    item.level = recordfields::optionalText(json, "level"_L1);
    item.daysLeft = stockDaysLeftOf(json);
    // Read for their types only: a reply that breaks them is not trusted.
    recordfields::optionalText(json, "status"_L1);
    recordfields::optionalReal(json, "daily_rate"_L1);
    return item;
}

bool isLowStock(const InventoryItem &item)
{
    // A level settles the matter alone: an "OK" item is not low even when its quantity is under
    // the threshold.
    if (item.level)
        return levelIs(item, "OUT"_L1) || levelIs(item, "CRITICAL"_L1) || levelIs(item, "LOW"_L1);
    return item.currentQuantity <= item.minQuantity;
}

std::optional<double> daysLeftFraction(const InventoryItem &item)
{
    // Tested before the days, so an "OUT" item gives an empty bar even if a runway came with it.
    if (levelIs(item, "OUT"_L1))
        return 0.0;
    if (!item.daysLeft)
        return std::nullopt;
    // 30 days fill half the bar, 1 day is lifted from about 0.017 to 0.04, and 90 days stop at 1.
    return std::clamp(*item.daysLeft / 60.0, 0.04, 1.0);
}

std::optional<double> stockDaysLeftOf(const QJsonObject &json)
{
    const std::optional<double> days = recordfields::optionalReal(json, "days_left"_L1);
    if (!days)
        return std::nullopt;
    return std::max(0.0, *days);
}

std::optional<QString> stockDaysLeftText(const AppLocalizations &texts, std::optional<double> days, bool out)
{
    // Out wins over any number of days, and also gives a text when there is none.
    if (out)
        return pickText(texts, QStringLiteral("Đã hết"), QStringLiteral("Out of stock"));
    if (!days)
        return std::nullopt;
    if (*days < 1)
        return pickText(texts, QStringLiteral("còn dưới 1 ngày"), QStringLiteral("under a day left"));
    const QString n = texts.formatDecimal(*days);
    return pickText(texts, QStringLiteral("còn ~") + n + QStringLiteral(" ngày"), u'~' + n + QStringLiteral(" days left"));
}

std::optional<QString> daysLeftLabel(const InventoryItem &item, const AppLocalizations &texts)
{
    return stockDaysLeftText(texts, item.daysLeft, levelIs(item, "OUT"_L1));
}

double stockFillFraction(const InventoryItem &item)
{
    if (const std::optional<double> runway = daysLeftFraction(item))
        return *runway;
    // Nothing left is an empty bar whatever the threshold says; a full bar
    // for a zero threshold would hide an ingredient that ran out.
    if (item.currentQuantity <= 0)
        return 0;
    // With a threshold of 5 the bar is full at 20: a stock of 10 fills 0.5, and a stock of 1 is
    // lifted from 0.05 to 0.08.
    const double full = item.minQuantity * 4;
    if (full <= 0)
        return 1;
    return std::clamp(item.currentQuantity / full, 0.08, 1.0);
}

QString formatStockQuantity(const AppLocalizations &texts, double value)
{
    const QLocale locale = texts.locale();
    QString text = locale.toString(value, 'f', 3);
    const QString point = locale.decimalPoint();
    const qsizetype at = text.lastIndexOf(point);
    // Zeros are cut only behind a decimal point, so 100 keeps its own. In Vietnamese 2.5 goes from
    // "2,500" to "2,5", and 12 from "12,000" to "12," and then loses the comma.
    if (at >= 0) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    // A tiny negative such as -0.0001 rounds to "-0.000" and is trimmed to "-0".
    if (text == u"-0")
        text = QStringLiteral("0");
    return text;
}

double readStockQuantity(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression real(QStringLiteral("^([0-9]+\\.[0-9]*|\\.[0-9]+)$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch() && !real.match(trimmed).hasMatch())
        return 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    return ok ? value : 0;
}

}  // namespace quoven
