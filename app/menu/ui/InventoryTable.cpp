/*
 * Builds the inventory table as widgets inside one scrolling card. The header and the item rows
 * both go through inventoryRowLayout, so they share the same column flexes and line up. Each item
 * becomes a pressable row with its own copy of the item and the callback. Rows have no way to take
 * new values, so changed data needs a new table.
 */
#include "menu/ui/InventoryTable.h"

#include "menu/ui/InventoryTexts.h"
#include "menu/ui/StockFillBar.h"
#include "menu/ui/StockStatusChip.h"
#include "ui/EntranceReveal.h"
#include "ui/ReportTable.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The stock bar, centred in its cell with the cell's free right end.
QWidget *stockLevelCell(const InventoryItem &item)
{
    auto *cell = new QWidget;
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 40, 0);
    line->addWidget(new StockFillBar(item), 1, Qt::AlignVCenter);
    return cell;
}

}  // namespace

// The cells must come in the order of inventoryColumnFlexes, in the header as well as in the rows.
QWidget *inventoryRowLayout(QList<QWidget *> cells, bool header, QWidget *parent)
{
    return new TableRowBox(std::move(cells), inventoryColumnFlexes, header, parent);
}

InventoryTableRow::InventoryTableRow(const InventoryItem &item, const AppLocalizations &texts,
                                     std::function<void()> onOpen, QWidget *parent)
    : PressScaleButton(parent)
{
    setObjectName(QStringLiteral("inventory-row-") + item.id);
    setSemanticLabel(item.name);
    setOnPressed(std::move(onOpen));
    setMinimumHeight(91);
    const bool low = isLowStock(item);
    QList<QWidget *> cells{
        new StyledLabel(item.name, true, palette::ink),
        new StyledLabel(item.unit, false, palette::ink),
        new StyledLabel(formatStockQuantity(texts, item.currentQuantity), true, low ? palette::errorText : palette::ink),
        new StyledLabel(formatStockQuantity(texts, item.minQuantity), false, palette::ink),
        stockLevelCell(item),
        stockStatusCell(item, texts),
    };
    // Index 2 is the in-stock quantity in the list above; this index has to move with it if the
    // columns are reordered.
    cells[2]->setObjectName(QStringLiteral("stock-quantity-") + item.id);
    QWidget *row = inventoryRowLayout(cells, false);
    // The cells cover the row and would take its presses. The attribute also holds for their
    // children, so the mouse reaches the button underneath.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    setContent(row);
    connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
}

void InventoryTableRow::paintEvent(QPaintEvent *)
{
    // Without hover nothing is painted and the white card shows through.
    if (!states().testFlag(InteractionState::hovered))
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette::hoverFill);
}

QWidget *inventoryTable(const QList<InventoryItem> &items, const AppLocalizations &texts,
                        const std::function<void(const InventoryItem &)> &onOpen, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("inventory-table"));
    // The card follows the viewport's width, so the columns share what is there; sideways
    // scrolling is switched off below.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#inventory-table { background: transparent; }"));
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("inventory-table-card"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border and background on the card; a bare declaration would pass
    // to the widgets inside it.
    card->setStyleSheet(QStringLiteral("#inventory-table-card { background: #FFFFFF; border: 1px solid #E4ECEA; "
                                       "border-radius: 16px; }"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 4, 12, 4);
    column->setSpacing(0);
    column->addWidget(inventoryRowLayout({tableHeaderCell(inventoryText(texts, "Nguyên liệu", "Ingredient")),
                                          tableHeaderCell(inventoryText(texts, "Đơn vị", "Unit")),
                                          tableHeaderCell(inventoryText(texts, "Tồn kho", "In stock")),
                                          tableHeaderCell(inventoryText(texts, "Ngưỡng", "Threshold")),
                                          tableHeaderCell(inventoryText(texts, "Mức tồn", "Stock level")),
                                          tableHeaderCell(inventoryText(texts, "Trạng thái", "Status"))},
                                         true));
    // Position for the entrance, from 0: the third item gets 2. An empty list leaves just the
    // header line.
    int index = 0;
    for (const InventoryItem &item : items) {
        column->addWidget(new HairlineDivider);
        // Copies, because both references may end with this call while the row can be pressed much
        // later.
        auto *row = new InventoryTableRow(item, texts, [onOpen, item] { onOpen(item); });
        column->addWidget(new StaggeredEntrance(index++, row));
    }
    // Takes the spare height when the rows don't fill the card, which keeps them at the top.
    column->addStretch(1);
    scroll->setWidget(card);
    return scroll;
}

}  // namespace quoven
