/*
 * Loads one store's menu items through the offline copy, sends the item writes and offers the list
 * to code that has to wait for it. Each write runs its request, then reloadAfterWrite, so it
 * completes once the list has settled. The free functions at the end wait for a load in progress
 * and differ in how they report failure: one throws, the other returns an empty optional.
 */
#include "menu/MenuItemsNotifier.h"

#include "core/refresh/CacheRegistry.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "menu/MenuRepository.h"

#include "menu/OfflineMenuCache.h"

namespace quoven {

const NotifierProvider<MenuItemsNotifier> menuItemsNotifierProvider(
    "menuItemsNotifier",
    [](Ref &ref) {
        storeScopedKeepAlive(ref);
        // Watched, not just read: a new store id builds a new notifier instead of changing the
        // store of this one.
        const QString storeId = ref.watch(currentStoreIdProvider);
        return std::make_unique<MenuItemsNotifier>(ref, storeId);
    },
    ProviderLifetime::autoDispose);

MenuItemsNotifier::MenuItemsNotifier(Ref &ref, QString storeId)
    : MenuListNotifier<MenuItem>(ref, std::move(storeId))
{
    // Starts the first load without waiting for it, so the notifier exists in its loading state
    // before the items arrive.
    runDetached([this] { return reloadMenuItems(); }, QStringLiteral("[menu] tải món"));
}

QCoro::Task<> MenuItemsNotifier::reloadMenuItems()
{
    return loadList([](Ref &ref, const QString &storeId) {
        return fetchMenuItemsCached(ref.read(offlineMenuCacheProvider), ref.read(menuRepositoryProvider), storeId);
    });
}

QCoro::Task<> MenuItemsNotifier::reloadAfterWrite(MenuItemsNotifier *self, std::weak_ptr<bool> alive,
                                                  ProviderContainer *container, std::weak_ptr<bool> containerAlive)
{
    // The request may have outlived the notifier, so the token decides whether `self` can be used
    // at all.
    if (isCurrent(self, alive)) {
        co_await self->reloadMenuItems();
        co_return;
    }
    // With the container gone there is no replacement list to wait for, and the write still counts
    // as done.
    if (containerAlive.expired())
        co_return;
    try {
        // Kept in a named local: GCC 12 destroys a discarded awaited
        // temporary twice.
        const QList<MenuItem> loaded = co_await menuListWhenLoaded(*container, menuItemsNotifierProvider);
        Q_UNUSED(loaded);
    } catch (...) {
        // Its failure is the list's state, not the write's.
    }
}

QCoro::Task<QString> MenuItemsNotifier::addMenuItem(QString categoryId, QString description, QString imageUrl,
                                                    QString name, qint64 price)
{
    // Tokens, container pointer and repository are all taken before the request, because ref() is
    // a member call and must not be made on a freed notifier afterwards.
    const std::weak_ptr<bool> alive = aliveToken();
    ProviderContainer *container = &ref().container();
    const std::weak_ptr<bool> containerAlive = container->aliveToken();
    const std::shared_ptr<MenuRepository> repository = ref().read(menuRepositoryProvider);
    const QString id = co_await repository->createMenuItem(storeId(), categoryId, description, imageUrl, name, price);
    co_await reloadAfterWrite(this, alive, container, containerAlive);
    // The id is handed back only after the reload step, and it lives in the frame, so it survives
    // a rebuild of the notifier. An empty id is passed on as it is.
    co_return id;
}

QCoro::Task<> MenuItemsNotifier::editMenuItem(QString itemId, QString categoryId, QString description,
                                              QString imageUrl, QString name, qint64 price)
{
    const std::weak_ptr<bool> alive = aliveToken();
    ProviderContainer *container = &ref().container();
    const std::weak_ptr<bool> containerAlive = container->aliveToken();
    const std::shared_ptr<MenuRepository> repository = ref().read(menuRepositoryProvider);
    co_await repository->updateMenuItem(itemId, categoryId, description, imageUrl, name, price);
    // Not reached when the update throws: the list stays as it was and the caller gets the
    // failure.
    co_await reloadAfterWrite(this, alive, container, containerAlive);
}

QCoro::Task<> MenuItemsNotifier::toggleMenuItemStatus(MenuItem item)
{
    const std::weak_ptr<bool> alive = aliveToken();
    ProviderContainer *container = &ref().container();
    const std::weak_ptr<bool> containerAlive = container->aliveToken();
    const std::shared_ptr<MenuRepository> repository = ref().read(menuRepositoryProvider);
    // Based on the caller's copy of the item, so the direction is fixed by what the caller saw,
    // even if the list has been reloaded since.
    const QString next = item.status == menuStatusActive ? menuStatusInactive : menuStatusActive;
    co_await repository->setMenuItemStatus(item.id, next);
    co_await reloadAfterWrite(this, alive, container, containerAlive);
}

namespace {
// Gives menuItemsWhenLoaded, which is not a coroutine itself, a finished task to return.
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

// Without a store this yields an empty list, not an empty optional, since nothing failed.
QCoro::Task<std::optional<QList<MenuItem>>> menuItemsUnlessFailed(ProviderContainer &container)
{
    std::optional<QList<MenuItem>> items;
    try {
        QCoro::Task<QList<MenuItem>> reading = menuItemsWhenLoaded(container);
        QList<MenuItem> loaded = co_await std::move(reading);
        items = std::move(loaded);
    } catch (...) {
        // Covers a failed load as well as a container that went away during the wait; both come
        // out as no value.
        items.reset();
    }
    co_return items;
}

}  // namespace quoven
