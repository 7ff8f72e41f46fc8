/*
 * Loads one store's categories through the offline copy and sends the category writes to the
 * repository. Creating, editing or toggling a category runs the request first and then
 * reloadAfterWrite, which either reloads this notifier or waits for the one that replaced it.
 * Reordering shows the new list before its request and reloads only on failure. The writes take
 * the alive token before their first await, because the notifier may be rebuilt while a request is
 * under way.
 */
#include "menu/MenuCategoriesNotifier.h"

#include "core/refresh/CacheRegistry.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "menu/MenuProviders.h"
#include "menu/MenuRepository.h"
#include "menu/OfflineMenuCache.h"

namespace quoven {

const NotifierProvider<MenuCategoriesNotifier> menuCategoriesNotifierProvider(
    "menuCategoriesNotifier",
    [](Ref &ref) {
        // Watching the store id rebuilds the notifier on a store change, so one instance serves a
        // single store for its whole life.
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        return std::make_unique<MenuCategoriesNotifier>(ref, storeId);
    },
    ProviderLifetime::autoDispose);

MenuCategoriesNotifier::MenuCategoriesNotifier(Ref &ref, QString storeId)
    : MenuListNotifier<MenuCategory>(ref, std::move(storeId))
{
    // A constructor cannot await, so the first load runs detached; loadList turns a failed fetch
    // into state.
    runDetached([this] { return loadCategories(); }, QStringLiteral("[menu] tải danh mục"));
}

QCoro::Task<> MenuCategoriesNotifier::loadCategories()
{
    return loadList([](Ref &ref, const QString &storeId) {
        return fetchCategoriesCached(ref.read(offlineMenuCacheProvider), ref.read(menuRepositoryProvider), storeId);
    });
}

void MenuCategoriesNotifier::invalidateCategoriesProvider()
{
    ref().container().invalidate(menuCategoriesProvider);
}

QCoro::Task<> MenuCategoriesNotifier::reloadMenuCategories()
{
    // Taken before the await: afterwards `this` may be gone, and only the token can tell.
    const std::weak_ptr<bool> alive = aliveToken();
    co_await loadCategories();
    // Also after a failed reload: the other list then fails or recovers on
    // its own instead of keeping a list this one no longer shows.
    if (isCurrent(this, alive))
        invalidateCategoriesProvider();
}

QCoro::Task<> MenuCategoriesNotifier::reloadAfterWrite(MenuCategoriesNotifier *self, std::weak_ptr<bool> alive,
                                                       ProviderContainer *container,
                                                       std::weak_ptr<bool> containerAlive)
{
    // Static, with `self` passed in, because the notifier may already be freed here; isCurrent
    // checks the token before it touches `self`.
    if (isCurrent(self, alive)) {
        co_await self->reloadMenuCategories();
        co_return;
    }
    // The app-wide reload after the write made a new list, which loads on
    // its own: the write is done when that load is.
    if (containerAlive.expired())
        co_return;
    try {
        // Kept in a named local: GCC 12 destroys a discarded awaited
        // temporary twice.
        const QList<MenuCategory> loaded = co_await menuListWhenLoaded(*container, menuCategoriesNotifierProvider);
        Q_UNUSED(loaded);
    } catch (...) {
        // Its failure is the list's state, not the write's.
    }
}

QCoro::Task<> MenuCategoriesNotifier::saveCategoryOrder(QList<MenuCategory> newList)
{
    const std::weak_ptr<bool> alive = aliveToken();
    // The shared pointer sits in the coroutine frame, so the repository outlives the request even
    // if the notifier does not.
    const std::shared_ptr<MenuRepository> repository = ref().read(menuRepositoryProvider);
    const QString store = storeId();
    // The ids are collected before `newList` is moved into showList, which leaves nothing
    // dependable to read from it.
    QStringList ids;
    ids.reserve(newList.size());
    for (const MenuCategory &category : newList)
        ids.append(category.id);
    // showList also supersedes loads under way, so an older answer cannot put the previous order
    // back during the save.
    showList(std::move(newList));

    std::exception_ptr failure;
    try {
        co_await repository->reorderMenuCategories(store, ids);
    } catch (...) {
        // co_await is not allowed inside a catch block, so the exception is kept and the reload
        // happens after it.
        failure = std::current_exception();
    }
    if (failure) {
        // Back to the order the server holds; the caller shows the failure.
        if (isCurrent(this, alive))
            co_await reloadMenuCategories();
        // Rethrown from the frame's own copy, so the caller gets the failure even when the
        // notifier is gone and no reload ran.
        std::rethrow_exception(failure);
    }
    if (isCurrent(this, alive))
        invalidateCategoriesProvider();
}

QCoro::Task<> MenuCategoriesNotifier::addMenuCategory(QString name, int sortOrder)
{
    const std::weak_ptr<bool> alive = aliveToken();
    ProviderContainer *container = &ref().container();
    const std::weak_ptr<bool> containerAlive = container->aliveToken();
    const std::shared_ptr<MenuRepository> repository = ref().read(menuRepositoryProvider);
    // A failed request throws here, which skips the reload and passes the failure to the caller.
    co_await repository->createMenuCategory(storeId(), name, sortOrder);
    co_await reloadAfterWrite(this, alive, container, containerAlive);
}

QCoro::Task<> MenuCategoriesNotifier::editMenuCategory(QString categoryId, QString name, int sortOrder)
{
    const std::weak_ptr<bool> alive = aliveToken();
    ProviderContainer *container = &ref().container();
    const std::weak_ptr<bool> containerAlive = container->aliveToken();
    const std::shared_ptr<MenuRepository> repository = ref().read(menuRepositoryProvider);
    co_await repository->updateMenuCategory(categoryId, name, sortOrder);
    co_await reloadAfterWrite(this, alive, container, containerAlive);
}

QCoro::Task<> MenuCategoriesNotifier::toggleCategoryStatus(MenuCategory category)
{
    const std::weak_ptr<bool> alive = aliveToken();
    ProviderContainer *container = &ref().container();
    const std::weak_ptr<bool> containerAlive = container->aliveToken();
    const std::shared_ptr<MenuRepository> repository = ref().read(menuRepositoryProvider);
    // The target comes from the copy passed in, not from the list now shown: calling twice with
    // the same "ACTIVE" copy sends "INACTIVE" both times.
    const QString next = category.status == menuStatusActive ? menuStatusInactive : menuStatusActive;
    co_await repository->setMenuCategoryStatus(category.id, next);
    co_await reloadAfterWrite(this, alive, container, containerAlive);
}

}  // namespace quoven
