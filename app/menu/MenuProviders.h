#pragma once

#include "core/state/Providers.h"
#include "menu/MenuRecords.h"

#include <QList>

namespace quoven {

// The store's menu lists. Store-scoped lists are kept for the session,
// rebuilt on a store change and stay loading (asking nothing) while no store
// is chosen. The families keep each key's value until invalidated, watched
// or not. All of them are in the app-wide reset list.

// The categories for the item dialog, the counter order screen and the
// promotions editor; read through the offline menu copy.
extern const AsyncProvider<QList<MenuCategory>> menuCategoriesProvider;
extern const AsyncProvider<QList<RecipeOverviewItem>> recipesOverviewProvider;
// Keyed by store id; the key "" stays loading.
extern const AsyncFamily<QList<OptionGroup>> optionGroupsProvider;
// Keyed by option id.
extern const AsyncFamily<QList<OptionRecipeLine>> optionRecipesProvider;
// Keyed by item id; read through the offline menu copy of the current store.
extern const AsyncFamily<QList<OptionGroup>> itemOptionGroupsProvider;
// Keyed by item id.
extern const AsyncFamily<QList<MenuItemRecipeLine>> itemRecipesProvider;

// What the menu drops at local sign-out: every item's recipe lines, every
// option's consumption lines and every item's option groups.
void resetMenuSessionFamilies(ProviderContainer &container);

}  // namespace quoven
