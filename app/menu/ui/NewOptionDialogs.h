#pragma once

#include "core/state/Providers.h"
#include "menu/ConsumptionLines.h"
#include "menu/InventoryItem.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>

namespace quoven {

// The editor of one consumption line: the mode select and a remove button,
// then the ingredient and quantity (or the percentage). `onChange` runs
// after every change; the line list is edited in place.
QWidget *consumptionLineEditor(const AppLocalizations &texts, QList<ConsumptionLineDraft> *lines, int index,
                               const QList<InventoryItem> &inventory, std::function<void()> onChange);

// "Add option" of one group: name, price difference and consumption lines.
QCoro::Task<> showAddOptionDialog(QWidget *context, ProviderContainer &container, QString storeId, OptionGroup group);
// "Add group" with its options; a failed save keeps what was made and the
// next Save goes on from there.
QCoro::Task<> showAddOptionGroupDialog(QWidget *context, ProviderContainer &container, QString storeId);

// The note under percentage lines.
QString percentModeNote(const AppLocalizations &texts);
// The refusal of an incomplete line.
QString incompleteLineMessage(const AppLocalizations &texts);

}  // namespace quoven
