#include "shell/home/ShellRecords.h"

#include <QJsonArray>
#include <QJsonValue>

namespace quoven {

namespace {

QString textOf(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return {};
}

std::optional<double> numberOf(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

}  // namespace

InventoryItem InventoryItem::fromJson(const QJsonObject &json)
{
    InventoryItem i;
    i.id = textOf(json, "id");
    i.name = textOf(json, "name");
    const QString level = textOf(json, "stock_level");
    if (!level.isEmpty())
        i.stockLevel = level;
    i.currentQuantity = numberOf(json, "current_quantity").value_or(0);
    i.minQuantity = numberOf(json, "min_quantity").value_or(0);
    return i;
}

bool isLowStock(const InventoryItem &item)
{
    if (item.stockLevel) {
        const QString &level = *item.stockLevel;
        return level == u"OUT" || level == u"CRITICAL" || level == u"LOW";
    }
    return item.currentQuantity <= item.minQuantity;
}

PendingRow PendingRow::fromJson(const QJsonObject &json)
{
    return PendingRow{textOf(json, "id"), textOf(json, "status")};
}

}  // namespace quoven
