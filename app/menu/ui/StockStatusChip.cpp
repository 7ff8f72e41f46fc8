/*
 * Turns an item's level and low-stock state into the words, tone and widgets of its status. The
 * table's cell wraps the chip, which takes its text and tone from two separate functions, while
 * the card line makes both choices itself. A new status therefore has to be added in all three
 * places.
 */
#include "menu/ui/StockStatusChip.h"

#include "menu/ui/InventoryTexts.h"
#include "ui/FieldFrame.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The level is optional: an item without one is neither out nor overstocked, and only isLowStock
// can then move it off "Ổn định".
bool isOut(const InventoryItem &item)
{
    return item.level && *item.level == u"OUT";
}

bool isOverstock(const InventoryItem &item)
{
    return item.level && *item.level == u"OVERSTOCK";
}

}  // namespace

QString stockStatusText(const InventoryItem &item, const AppLocalizations &texts)
{
    // Out is tested before low, since an out item that also counts as low would otherwise read
    // "Sắp hết".
    if (isOut(item))
        return inventoryText(texts, "Đã hết", "Out of stock");
    if (isLowStock(item))
        return inventoryText(texts, "Sắp hết", "Low stock");
    if (isOverstock(item))
        return inventoryText(texts, "Tồn nhiều", "Overstocked");
    return inventoryText(texts, "Ổn định", "Stable");
}

ChipTone stockStatusTone(const InventoryItem &item)
{
    if (isLowStock(item))
        return ChipTone::destructive;
    if (isOverstock(item))
        return ChipTone::neutral;
    return ChipTone::success;
}

StatusChip *stockStatusChip(const InventoryItem &item, const AppLocalizations &texts, QWidget *parent)
{
    auto *chip = new StatusChip(stockStatusText(item, texts), stockStatusTone(item), std::nullopt, false, parent);
    chip->setObjectName(QStringLiteral("stock-status-") + item.id);
    return chip;
}

QWidget *stockStatusCell(const InventoryItem &item, const AppLocalizations &texts, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The chip is made without a parent and the layout gives it to the cell. Aligning it left
    // keeps its own width instead of filling the column.
    column->addWidget(stockStatusChip(item, texts), 0, Qt::AlignLeft);
    if (isLowStock(item) && !isOut(item)) {
        if (const std::optional<QString> days = daysLeftLabel(item, texts)) {
            QLabel *line = plainLabel(*days, 12, 600, palette::errorText);
            line->setObjectName(QStringLiteral("stock-days-") + item.id);
            column->addWidget(line);
        }
    }
    return cell;
}

QWidget *inventoryCardStatusLine(const InventoryItem &item, const AppLocalizations &texts, QWidget *parent)
{
    QString text;
    // Destructive serves the three low texts below; overstock replaces it, and ordinary stock
    // returns before it is used.
    ChipTone tone = ChipTone::destructive;
    if (isLowStock(item)) {
        // Out is tested inside the low branch, so this line counts on isLowStock being true for an
        // out item.
        if (isOut(item)) {
            text = inventoryText(texts, "Đã hết", "Out of stock");
        } else if (const std::optional<QString> days = daysLeftLabel(item, texts)) {
            text = inventoryText(texts, "Sắp hết · ", "Low stock · ") + *days;
        } else {
            // With no days figure the line falls back to the item's minimum: a minQuantity of 5
            // and the unit "kg" give a threshold of 5 kg.
            const QString threshold = formatStockQuantity(texts, item.minQuantity) + u' ' + item.unit;
            text = inventoryText(texts, "Sắp hết · ngưỡng ", "Low · threshold ") + threshold;
        }
    } else if (isOverstock(item)) {
        text = inventoryText(texts, "Tồn nhiều", "Overstocked");
        tone = ChipTone::neutral;
    } else {
        // Ordinary stock gets a plain label instead of a chip, hence the QWidget return type, but
        // under the same object name.
        QLabel *plenty = plainLabel(inventoryText(texts, "Còn đủ dùng", "In good supply"), 12, 400, palette::muted, parent);
        plenty->setObjectName(QStringLiteral("stock-status-") + item.id);
        return plenty;
    }
    auto *chip = new StatusChip(text, tone, std::nullopt, true, parent);
    chip->setObjectName(QStringLiteral("stock-status-") + item.id);
    return chip;
}

}  // namespace quoven
