#pragma once

#include "core/state/Providers.h"
#include "menu/InventoryItem.h"
#include "menu/MenuRecords.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QWidget>

namespace quoven {

// What one option takes from stock: its lines, adding and removing one.
QCoro::Task<> showOptionConsumptionDialog(QWidget *context, ProviderContainer &container, MenuOption option);

// The add-line state, from the option's current lines.
struct ConsumptionAddState
{
    QSet<QString> usedInventoryIds;
    bool hasPercentLine = false;
    QList<InventoryItem> candidates;
};
ConsumptionAddState consumptionAddState(const QList<OptionRecipeLine> &lines, const QList<InventoryItem> &inventory);

}  // namespace quoven
