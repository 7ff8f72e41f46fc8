#pragma once

#include "menu/MenuRecords.h"

#include <optional>

class QWidget;

namespace quoven {

class DialogRoute;
class ProviderContainer;

// The dish dialog: adds a dish (no item) or edits one. Save checks the form,
// then sends the dish in a fixed order (create, groups, status; or update,
// status), confirms with the success dialog and closes. On an existing dish
// every group added or removed is sent at once; on a new one the groups wait
// for the create. Not closed by a click outside.
DialogRoute *openMenuItemDialog(QWidget *context, ProviderContainer &container, std::optional<MenuItem> item);

}  // namespace quoven
