#pragma once

#include "menu/MenuRecords.h"

#include <optional>

class QWidget;

namespace quoven {

class DialogRoute;
class ProviderContainer;

// Adds a category (none) or renames one. Save refuses an empty or too long
// name in the dialog; after a save the dialog closes and the success result
// shows over `context`; a failed save keeps the dialog open with
// "Đã có lỗi xảy ra".
DialogRoute *showCategoryDialog(QWidget *context, ProviderContainer &container,
                                std::optional<MenuCategory> category = std::nullopt);

// The dishes of one category: how many are selling, then each one (selling
// first, then by name) with its price; "Sửa danh mục" opens the edit dialog.
DialogRoute *showCategoryDetailDialog(QWidget *context, ProviderContainer &container, const MenuCategory &category);

}  // namespace quoven
