#pragma once

#include "menu/MenuListNotifier.h"
#include "menu/MenuRecords.h"

#include <optional>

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

    // The writes complete when their request and the reload after it are
    // done; a failed request fails them and skips the reload.
    // Creates the item in the notifier's store; its id ("" when the reply
    // named none).
    QCoro::Task<QString> addMenuItem(QString categoryId, QString description, QString imageUrl, QString name,
                                     qint64 price);
    QCoro::Task<> editMenuItem(QString itemId, QString categoryId, QString description, QString imageUrl,
                               QString name, qint64 price);
    // "ACTIVE" becomes "INACTIVE"; any other status becomes "ACTIVE".
    QCoro::Task<> toggleMenuItemStatus(MenuItem item);

    // The item list after a write: this notifier's own reload while it is
    // the current one, else the load of the list that replaced it (the
    // app-wide reload after a write makes a new one). Never fails.
    static QCoro::Task<> reloadAfterWrite(MenuItemsNotifier *self, std::weak_ptr<bool> alive,
                                          ProviderContainer *container, std::weak_ptr<bool> containerAlive);
};

extern const NotifierProvider<MenuItemsNotifier> menuItemsNotifierProvider;

// The items once their current load has settled (the quick search reads
// them so); empty at once while no store is chosen.
QCoro::Task<QList<MenuItem>> menuItemsWhenLoaded(ProviderContainer &container);

// The same, none when the load failed: a failed list is not an empty one,
// and the notifier's error says why.
QCoro::Task<std::optional<QList<MenuItem>>> menuItemsUnlessFailed(ProviderContainer &container);

}  // namespace quoven
