#pragma once

#include "core/state/HandedList.h"
#include "reports/ui/LowStockRules.h"

#include <QList>

namespace quoven {

// The low-stock card's view of the inventory's items, through the
// inventory's own rules (`isLowStock`, `daysLeftFraction`, `daysLeftLabel`,
// found beside the item type). Written against the item's published names
// so that it serves `InventoryItem` as it is handed over by its area; the
// card itself depends only on LowStockEntry.
template<class Item>
LowStockEntry lowStockEntryOf(const Item &item, const AppLocalizations &texts)
{
    LowStockEntry entry;
    entry.id = item.id;
    entry.name = item.name;
    entry.unit = item.unit;
    entry.currentQuantity = double(item.currentQuantity);
    entry.minQuantity = double(item.minQuantity);
    entry.level = item.level;
    entry.daysLeft = item.daysLeft;
    entry.daysLeftFraction = daysLeftFraction(item);
    entry.daysLeftLabel = daysLeftLabel(item, texts);
    return entry;
}

// The items for which the inventory's `isLowStock` holds, in inventory order.
template<class Item>
QList<LowStockEntry> lowStockEntriesOf(const QList<Item> &items, const AppLocalizations &texts)
{
    QList<LowStockEntry> entries;
    for (const Item &item : items) {
        if (isLowStock(item))
            entries.append(lowStockEntryOf(item, texts));
    }
    return entries;
}

// The low-stock card's entries, in the container's language, as the
// inventory's area hands them over: that area sits above this one, so the
// shell fills the list in.
HandedList<LowStockEntry> &dashboardLowStockList();

}  // namespace quoven
