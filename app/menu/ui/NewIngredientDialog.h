#pragma once

class QWidget;

namespace quoven {

class DialogRoute;
class ProviderContainer;

// "Nguyên liệu mới" / "New ingredient": name, unit, opening stock and alert
// threshold. Add checks the name and the lengths, then sends the item and
// closes whatever the answer; a failure shows its sentence over the window.
// The list reloads afterwards either way. Add is held while a new ingredient
// of the store is being created, also one sent from an opening closed
// meanwhile. Returns the dialog's route.
DialogRoute *openNewIngredientDialog(QWidget *context, ProviderContainer &container);

}  // namespace quoven
