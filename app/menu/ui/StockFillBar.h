#pragma once

#include "menu/InventoryItem.h"

#include <QColor>
#include <QWidget>

namespace quoven {

// The stock bar of one item: 6 px high, filled to stockFillFraction, coral
// while the item is low, else brand teal, on a track of the same colour at
// 12 %. Named "stock-fill-" + id.
class StockFillBar final : public QWidget
{
    Q_OBJECT
public:
    explicit StockFillBar(const InventoryItem &item, QWidget *parent = nullptr);

    double fill() const { return m_fill; }
    QColor colour() const { return m_colour; }
    QSize sizeHint() const override { return {120, 6}; }
    QSize minimumSizeHint() const override { return {24, 6}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fill;
    QColor m_colour;
};

}  // namespace quoven
