/*
 * Builds the menu lists on request: a builder takes a store id or a family key, asks the menu
 * repository for the matching list and hands the task back. Categories and item option groups go
 * by way of the offline menu cache, the other lists straight to the repository. Three builders
 * watch the current store, while repository and cache are only read. Kept values are dropped by
 * the sign-out reset or through the reset entry at the end.
 */
#include "menu/MenuProviders.h"

#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "menu/MenuCategoriesNotifier.h"
#include "menu/MenuItemsNotifier.h"
#include "menu/MenuRepository.h"
#include "core/state/StaysLoading.h"
#include "menu/OfflineMenuCache.h"

namespace quoven {

const AsyncProvider<QList<MenuCategory>> menuCategoriesProvider(
    "menuCategories", [](Ref &ref) -> QCoro::Task<QList<MenuCategory>> {
        // Comes before the empty-store return, so it applies on that path too.
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            return staysLoading<QList<MenuCategory>>(ref);
        // The lambda is no coroutine: both reads of ref are finished before the fetch's task is
        // returned.
        return fetchCategoriesCached(ref.read(offlineMenuCacheProvider), ref.read(menuRepositoryProvider), storeId);
    });

const AsyncProvider<QList<RecipeOverviewItem>> recipesOverviewProvider(
    "recipesOverview", [](Ref &ref) -> QCoro::Task<QList<RecipeOverviewItem>> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            return staysLoading<QList<RecipeOverviewItem>>(ref);
        return ref.read(menuRepositoryProvider)->fetchRecipesOverview(storeId);
    });

const AsyncFamily<QList<OptionGroup>> optionGroupsProvider(
    "optionGroups",
    [](Ref &ref, const QString &storeId) -> QCoro::Task<QList<OptionGroup>> {
        // The store comes from the key and is not watched, so a store change leaves this entry
        // alone and the new store gets its own.
        if (storeId.isEmpty())
            return staysLoading<QList<OptionGroup>>(ref);
        return ref.read(menuRepositoryProvider)->fetchOptionGroups(storeId);
    },
    ProviderLifetime::keepAlive);

const AsyncFamily<QList<OptionRecipeLine>> optionRecipesProvider(
    "optionRecipes",
    [](Ref &ref, const QString &optionId) -> QCoro::Task<QList<OptionRecipeLine>> {
        return ref.read(menuRepositoryProvider)->fetchOptionRecipes(optionId);
    },
    ProviderLifetime::keepAlive);

// The copy of an item's options is kept under the store whose menu is open,
// so one store's copy never answers for another.
const AsyncFamily<QList<OptionGroup>> itemOptionGroupsProvider(
    "itemOptionGroups",
    [](Ref &ref, const QString &itemId) -> QCoro::Task<QList<OptionGroup>> {
        // The family key is the item id alone, so the store has to be watched here for the entry
        // to follow a store change.
        const QString storeId = ref.watch(currentStoreIdProvider);
        return fetchItemOptionGroupsCached(ref.read(offlineMenuCacheProvider), ref.read(menuRepositoryProvider),
                                           storeId, itemId);
    },
    ProviderLifetime::keepAlive);

const AsyncFamily<QList<MenuItemRecipeLine>> itemRecipesProvider(
    "itemRecipes",
    [](Ref &ref, const QString &itemId) -> QCoro::Task<QList<MenuItemRecipeLine>> {
        return ref.read(menuRepositoryProvider)->fetchItemRecipes(itemId);
    },
    ProviderLifetime::keepAlive);

// Passing a family without a key covers all its entries. The store-level lists are left out here
// and belong to the reset entry below.
void resetMenuSessionFamilies(ProviderContainer &container)
{
    container.invalidate(itemRecipesProvider);
    container.invalidate(optionRecipesProvider);
    container.invalidate(itemOptionGroupsProvider);
}

namespace {
// Nothing refers to this object by name; constructing it is its whole use. A new menu provider has
// to be added here by hand to be reset with the others.
const AppResetListEntry menuLists{&menuCategoriesNotifierProvider, &menuItemsNotifierProvider,
                                  &menuCategoriesProvider,         &recipesOverviewProvider,
                                  &optionGroupsProvider,           &optionRecipesProvider,
                                  &itemOptionGroupsProvider,       &itemRecipesProvider};
}  // namespace

}  // namespace quoven
