#pragma once

#include "core/enums/EnumText.h"

namespace quoven {

// Tabs of the menu page, in tab order.
QUOVEN_ENUM_NAMED(MenuTab, "_MenuTab", categories, items, groups, recipes, signature)

}  // namespace quoven
