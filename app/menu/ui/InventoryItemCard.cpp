/*
 * Builds a pressable card for one inventory item and paints its frame. The constructor reads the
 * item once: the texts, the stock bar and m_low are fixed from then on, so a changed item needs a
 * new card. Later only the hover state alters the look, through a repaint that paintEvent()
 * answers.
 */
#include "menu/ui/InventoryItemCard.h"

#include "menu/ui/StockFillBar.h"
#include "menu/ui/StockStatusChip.h"
#include "ui/FieldFrame.h"
#include "ui/ReportTable.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quoven {

InventoryItemCard::InventoryItemCard(const InventoryItem &item, const AppLocalizations &texts,
                                     std::function<void()> onOpen, QWidget *parent)
    : PressScaleButton(parent)
    , m_low(isLowStock(item))
{
    setObjectName(QStringLiteral("inventory-card-") + item.id);
    setSemanticLabel(item.name);
    setOnPressed(std::move(onOpen));
    setClickCursor(true);
    auto *content = new QWidget;
    // The labels and the bar lie over the button; letting the mouse through makes a press on them
    // reach the card.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto *first = new QHBoxLayout;
    first->setSpacing(10);
    first->addWidget(new StyledLabel(item.name, true, palette::ink), 1);
    // The stock keeps its whole text; the name gives way with an ellipsis.
    QLabel *stock = plainLabel(formatStockQuantity(texts, item.currentQuantity) + u' ' + item.unit, 13, 700,
                               m_low ? palette::errorText : palette::ink);
    stock->setObjectName(QStringLiteral("stock-quantity-") + item.id);
    stock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Minimum makes the size hint the smallest width, so the layout cannot squeeze the quantity.
    stock->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    first->addWidget(stock);
    column->addLayout(first);
    column->addWidget(inventoryCardStatusLine(item, texts), 0, Qt::AlignLeft);
    column->addWidget(new StockFillBar(item));
    setContent(content);
    // paintEvent() picks the fill by the hovered state, so each change of state asks for a
    // repaint.
    connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
}

QColor InventoryItemCard::borderColour() const
{
    return m_low ? palette::errorRed : palette::border;
}

void InventoryItemCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the 1.5 pen width, so the border is not clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setPen(QPen(borderColour(), 1.5));
    painter.setBrush(states().testFlag(InteractionState::hovered) ? palette::hoverFill : palette::white);
    painter.drawRoundedRect(box, 14, 14);
}

// Without a parent the caller must place the card in a widget that takes it over.
InventoryItemCard *inventoryItemCard(const InventoryItem &item, const AppLocalizations &texts,
                                     std::function<void()> onOpen, QWidget *parent)
{
    return new InventoryItemCard(item, texts, std::move(onOpen), parent);
}

}  // namespace quoven
