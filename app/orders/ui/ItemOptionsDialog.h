#pragma once

#include "menu/MenuRecords.h"
#include "orders/OrderCart.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <optional>

class QWidget;

namespace quoven {

class ProviderContainer;

// The options dialog of one dish: each group with its rows (radio marks for
// a single choice, check boxes otherwise), a note, the quantity and "Add ·
// price", enabled while every group is satisfied. The line to add, or none
// on "Cancel" or Escape; a tap outside does not close it.
QCoro::Task<std::optional<CartLine>> showItemOptionsDialog(QWidget *context, ProviderContainer &container,
                                                           MenuItem item, QList<OptionGroup> groups);

}  // namespace quoven
