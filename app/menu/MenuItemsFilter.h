#pragma once

#include "menu/MenuRecords.h"

#include <QHash>
#include <QList>
#include <QString>

namespace quoven {

// The dishes the items tab shows: those of the selected category ("" for
// all) whose name or category name, folded, holds the folded query.
// `categoryNames` maps ids to names of the loaded categories.
QList<MenuItem> filterMenuItems(const QList<MenuItem> &items, const QString &selectedCategoryId,
                                const QString &foldedQuery, const QHash<QString, QString> &categoryNames);

// Dishes per category id over the whole list.
QHash<QString, int> menuItemCountsByCategory(const QList<MenuItem> &items);

// Dishes of the category that are selling.
int sellingItemCount(const QList<MenuItem> &items, const QString &categoryId);

// Categories whose folded name holds the folded query ("" keeps all).
QList<MenuCategory> filterMenuCategories(const QList<MenuCategory> &categories, const QString &foldedQuery);

// The list with the entry at `from` moved to `to` (an index of the result).
template<class T>
QList<T> movedEntry(QList<T> list, int from, int to)
{
    if (from < 0 || from >= list.size() || to < 0 || to >= list.size() || from == to)
        return list;
    list.move(from, to);
    return list;
}

}  // namespace quoven
