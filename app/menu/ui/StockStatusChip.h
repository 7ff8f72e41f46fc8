#pragma once

#include "menu/InventoryItem.h"
#include "ui/ChipTone.h"

#include <QWidget>

namespace quoven {

class StatusChip;

// The status of an item in the table: "Đã hết" for "OUT", "Sắp hết" while
// low, "Tồn nhiều" for "OVERSTOCK", else "Ổn định".
QString stockStatusText(const InventoryItem &item, const AppLocalizations &texts);
// Destructive while low (out included), neutral for overstock, else success.
ChipTone stockStatusTone(const InventoryItem &item);

// The regular chip of the table's status column.
StatusChip *stockStatusChip(const InventoryItem &item, const AppLocalizations &texts, QWidget *parent = nullptr);

// The status cell: the chip and, for a low item not yet out whose runway is
// known, the days-left line under it in dark red ("stock-days-" + id).
QWidget *stockStatusCell(const InventoryItem &item, const AppLocalizations &texts, QWidget *parent = nullptr);

// The second line of an item's card: a dense chip, or "Còn đủ dùng" /
// "In good supply" in muted text for ordinary stock.
QWidget *inventoryCardStatusLine(const InventoryItem &item, const AppLocalizations &texts, QWidget *parent = nullptr);

}  // namespace quoven
