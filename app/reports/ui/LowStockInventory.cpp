/*
 * Keeps one shared list of entries, created on first call.
 */
#include "reports/ui/LowStockInventory.h"

namespace quoven {

HandedList<LowStockEntry> &dashboardLowStockList()
{
    static HandedList<LowStockEntry> list;
    return list;
}

}  // namespace quoven
