#pragma once

#include "menu/ui/MenuScreen.h"

namespace quoven {

// The menu page's option groups and portioning tabs: body and add action.
// `container` outlives the page (the app's own).
MenuTabSlot optionGroupsTabSlot(ProviderContainer *container, const StateProvider<QString> *searchText);
MenuTabSlot portioningTabSlot(ProviderContainer *container, const StateProvider<QString> *searchText);

}  // namespace quoven
