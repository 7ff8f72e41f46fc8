#pragma once

#include "menu/InventoryItem.h"
#include "ui/PressScaleButton.h"

#include <functional>

namespace quoven {

// One item as a card: the name with the stock and unit at the right end,
// the status line, the stock bar. A coral border while the item is low.
// A press opens the item.
class InventoryItemCard final : public PressScaleButton
{
    Q_OBJECT
public:
    InventoryItemCard(const InventoryItem &item, const AppLocalizations &texts, std::function<void()> onOpen,
                      QWidget *parent = nullptr);

    bool isMarkedLow() const { return m_low; }
    QColor borderColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_low;
};

// inventoryItemCard as a function.
InventoryItemCard *inventoryItemCard(const InventoryItem &item, const AppLocalizations &texts,
                                     std::function<void()> onOpen, QWidget *parent = nullptr);

}  // namespace quoven
