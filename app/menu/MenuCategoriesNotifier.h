#pragma once

#include "menu/MenuListNotifier.h"
#include "menu/MenuRecords.h"

namespace quoven {

// The store's categories for the categories tab, the items tab and the menu
// header, with the category writes. Every change also invalidates
// menuCategoriesProvider, so the two category lists agree.
//
// The writes complete when their request and the reload after it are done
// and fail with the request's failure; the reloads never fail, their
// failure becomes the state.
class MenuCategoriesNotifier final : public MenuListNotifier<MenuCategory>
{
public:
    MenuCategoriesNotifier(Ref &ref, QString storeId);

    QCoro::Task<> reloadMenuCategories();
    // Drag to reorder: shows `newList` at once and saves its order. When the
    // save fails the list goes back to the server's order (a reload) and the
    // failure is passed on, so the order never looks saved when it is not.
    QCoro::Task<> saveCategoryOrder(QList<MenuCategory> newList);
    QCoro::Task<> addMenuCategory(QString name, int sortOrder);
    QCoro::Task<> editMenuCategory(QString categoryId, QString name, int sortOrder);
    // "ACTIVE" becomes "INACTIVE"; any other status becomes "ACTIVE".
    QCoro::Task<> toggleCategoryStatus(MenuCategory category);

private:
    QCoro::Task<> loadCategories();
    static QCoro::Task<> reloadAfterWrite(MenuCategoriesNotifier *self, std::weak_ptr<bool> alive,
                                          ProviderContainer *container, std::weak_ptr<bool> containerAlive);
    void invalidateCategoriesProvider();
};

extern const NotifierProvider<MenuCategoriesNotifier> menuCategoriesNotifierProvider;

}  // namespace quoven
