// The lists a lower area shows from a higher one, handed in here where every
// area is known: the dashboard's low-stock card reads the inventory, the
// promotion editor the menu's items and categories.
#include "core/state/HandedList.h"
#include "core/texts/AppTexts.h"
#include "menu/InventoryItem.h"
#include "menu/InventoryProviders.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuProviders.h"
#include "reports/ui/LowStockInventory.h"
#include "support/ui/MarketingEventDialog.h"

namespace quoven {
namespace {

template<class Item>
QList<MultiSelectOption> pickOptionsOf(const QList<Item> &items, ProviderContainer &)
{
    QList<MultiSelectOption> options;
    for (const Item &item : items)
        options.append({item.id, item.name});
    return options;
}

const bool listsHandedIn = [] {
    dashboardLowStockList() = handedListOf<LowStockEntry>(
        inventoryItemsProvider, [](const QList<InventoryItem> &items, ProviderContainer &container) {
            return lowStockEntriesOf(items, appTextsOf(container));
        });
    promotionItemOptions() = handedListOf<MultiSelectOption>(menuItemsNotifierProvider, pickOptionsOf<MenuItem>);
    promotionCategoryOptions() = handedListOf<MultiSelectOption>(menuCategoriesProvider, pickOptionsOf<MenuCategory>);
    return true;
}();

}  // namespace
}  // namespace quoven
