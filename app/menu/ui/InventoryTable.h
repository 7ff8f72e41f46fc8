#pragma once

#include "menu/InventoryItem.h"
#include "ui/PressScaleButton.h"

#include <QList>
#include <functional>

namespace quoven {

// The flexes of the table's six columns: ingredient, unit, in stock,
// threshold, stock level, status.
inline const QList<int> inventoryColumnFlexes{300, 130, 130, 140, 220, 160};

// A row of the table (header or item): the six cells by the column flexes;
// the stock-level cell keeps 40 px free on its right.
QWidget *inventoryRowLayout(QList<QWidget *> cells, bool header, QWidget *parent = nullptr);

// One item's row: at least 91 px high, tinted while hovered, pressing with
// the kit's scale; a press opens the item.
class InventoryTableRow final : public PressScaleButton
{
    Q_OBJECT
public:
    InventoryTableRow(const InventoryItem &item, const AppLocalizations &texts, std::function<void()> onOpen,
                      QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The table: one scrolling white card with a thin border, the header line
// and, per item, a hairline and its row entering with its position.
QWidget *inventoryTable(const QList<InventoryItem> &items, const AppLocalizations &texts,
                        const std::function<void(const InventoryItem &)> &onOpen, QWidget *parent = nullptr);

}  // namespace quoven
