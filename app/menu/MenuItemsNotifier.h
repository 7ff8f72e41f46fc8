#pragma once

#include "menu/MenuListNotifier.h"
#include "menu/MenuRecords.h"

namespace quoven {

// The store's menu items, read through the offline menu copy. Watched by the
// items tab, the counter order screen, the promotions editor and the command
// palette.
class MenuItemsNotifier final : public MenuListNotifier<MenuItem>
{
public:
    MenuItemsNotifier(Ref &ref, QString storeId);

    // Never fails: the failure becomes the state.
    QCoro::Task<> reloadMenuItems();
};

extern const NotifierProvider<MenuItemsNotifier> menuItemsNotifierProvider;

// The items once their current load has settled (the quick search reads
// them so); empty at once while no store is chosen.
QCoro::Task<QList<MenuItem>> menuItemsWhenLoaded(ProviderContainer &container);

}  // namespace quoven
