/*
 * Narrows and counts the loaded menu lists in memory, without requests or shared state. Text
 * matching folds the names here but expects the query already folded by the caller; an unfolded
 * query could miss names that should match.
 */
#include "menu/MenuItemsFilter.h"

#include "ui/Folding.h"

namespace quoven {

QList<MenuItem> filterMenuItems(const QList<MenuItem> &items, const QString &selectedCategoryId,
                                const QString &foldedQuery, const QHash<QString, QString> &categoryNames)
{
    // Nothing to narrow: the same list, shared rather than copied dish by dish.
    if (selectedCategoryId.isEmpty() && foldedQuery.isEmpty())
        return items;
    QList<MenuItem> shown;
    // Each category's name is folded once, not once per dish.
    QHash<QString, bool> categoryMatches;
    for (const MenuItem &item : items) {
        // The cheap id test comes first, so dishes of other categories are never folded.
        if (!selectedCategoryId.isEmpty() && item.categoryId != selectedCategoryId)
            continue;
        if (!foldedQuery.isEmpty()) {
            bool match = foldVietnamese(item.name).contains(foldedQuery);
            if (!match) {
                // The category name is tried only when the dish name fails. An id without a known
                // name yields an empty string, which cannot contain a non-empty query, so it
                // counts as no match.
                auto found = categoryMatches.find(item.categoryId);
                if (found == categoryMatches.end())
                    found = categoryMatches.insert(
                        item.categoryId, foldVietnamese(categoryNames.value(item.categoryId)).contains(foldedQuery));
                match = *found;
            }
            if (!match)
                continue;
        }
        shown.append(item);
    }
    return shown;
}

QHash<QString, int> menuItemCountsByCategory(const QList<MenuItem> &items)
{
    QHash<QString, int> counts;
    // operator[] starts a new id at 0. Categories without dishes get no entry, so readers must
    // treat a missing id as zero.
    for (const MenuItem &item : items)
        ++counts[item.categoryId];
    return counts;
}

int sellingItemCount(const QList<MenuItem> &items, const QString &categoryId)
{
    int count = 0;
    for (const MenuItem &item : items)
        count += item.categoryId == categoryId && item.isActive() ? 1 : 0;
    return count;
}

QList<MenuCategory> filterMenuCategories(const QList<MenuCategory> &categories, const QString &foldedQuery)
{
    // An empty query returns the list as it is, in its original order.
    if (foldedQuery.isEmpty())
        return categories;
    QList<MenuCategory> shown;
    for (const MenuCategory &category : categories)
        if (foldVietnamese(category.name).contains(foldedQuery))
            shown.append(category);
    return shown;
}

}  // namespace quoven
