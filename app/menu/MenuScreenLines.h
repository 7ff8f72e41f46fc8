#pragma once

#include "core/state/AsyncValue.h"
#include "core/texts/AppTexts.h"
#include "menu/MenuRecords.h"

#include <QList>
#include <QString>
#include <optional>

namespace quoven {

// The five tabs of the menu page, in display order.
enum class MenuTab { categories, items, groups, recipes, signature };
inline constexpr int menuTabCount = 5;

QString menuTabLabel(const AppLocalizations &texts, MenuTab tab);
// The label of the tab's add button; none for the signature tab.
std::optional<QString> menuTabAddLabel(const AppLocalizations &texts, MenuTab tab);

// What the menu page writes into the shell's header: a title (none: the
// route's own) and a count line (none: today's date).
struct MenuHeaderLines
{
    std::optional<QString> title;
    std::optional<QString> subtitle;
    bool operator==(const MenuHeaderLines &) const = default;
};

// The lists the header's count lines read.
struct MenuHeaderInputs
{
    AsyncValue<QList<MenuItem>> items;
    AsyncValue<QList<MenuCategory>> categories;
    AsyncValue<QList<OptionGroup>> groups;
    AsyncValue<QList<RecipeOverviewItem>> recipes;
};

// The title for every tab but dishes; a count line from 600 px once the
// lists it counts are loaded.
MenuHeaderLines menuHeaderLines(const AppLocalizations &texts, MenuTab tab, int width, const MenuHeaderInputs &in);

// The count line of a category: "8 món đang bán"; a hidden category sells
// nothing whatever its dishes say, so it reads "Đã ẩn · 8 món".
QString categoryCountLine(const AppLocalizations &texts, const MenuCategory &category, int sellingCount);

// Whether the shell's search applies: not on the signature tab, nor while a
// dish's recipe is open.
bool menuPageSearchActive(MenuTab tab, bool recipeItemSelected);

}  // namespace quoven
