#pragma once

#include "orders/DiningTable.h"

class QWidget;

namespace quoven {

class ProviderContainer;

// The hourly rate of one table: none or by the hour with a rate above 0.
// Saving closes the dialog at once, sends the pricing and reloads the list;
// the outcome shows in a result dialog while `context` is still there.
void openTablePricingDialog(QWidget *context, ProviderContainer &container, const DiningTable &table);

}  // namespace quoven
