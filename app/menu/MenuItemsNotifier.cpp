#include "menu/MenuItemsNotifier.h"

#include "core/refresh/CacheRegistry.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "menu/MenuRepository.h"
#include "orders/OfflineMenuCache.h"

namespace quoven {

const NotifierProvider<MenuItemsNotifier> menuItemsNotifierProvider(
    "menuItemsNotifier",
    [](Ref &ref) {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        return std::make_unique<MenuItemsNotifier>(ref, storeId);
    },
    ProviderLifetime::autoDispose);

MenuItemsNotifier::MenuItemsNotifier(Ref &ref, QString storeId)
    : MenuListNotifier<MenuItem>(ref, std::move(storeId))
{
    runDetached([this] { return reloadMenuItems(); }, QStringLiteral("[menu] tải món"));
}

QCoro::Task<> MenuItemsNotifier::reloadMenuItems()
{
    return loadList([](Ref &ref, const QString &storeId) {
        return fetchMenuItemsCached(ref.read(offlineMenuCacheProvider), ref.read(menuRepositoryProvider), storeId);
    });
}

namespace {
QCoro::Task<QList<MenuItem>> noMenuItems()
{
    co_return QList<MenuItem>{};
}
}  // namespace

QCoro::Task<QList<MenuItem>> menuItemsWhenLoaded(ProviderContainer &container)
{
    // Without a store the list stays loading; a reader waiting for it would
    // wait for ever.
    if (container.read(currentStoreIdProvider).isEmpty())
        return noMenuItems();
    return menuListWhenLoaded(container, menuItemsNotifierProvider);
}

}  // namespace quoven
