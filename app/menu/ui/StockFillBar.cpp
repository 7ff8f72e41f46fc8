/*
 * Paints one item's stock level as a bar; fill and colour are worked out once, in the constructor,
 * so a changed item needs a new bar.
 */
#include "menu/ui/StockFillBar.h"

#include "ui/theme/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace quoven {

StockFillBar::StockFillBar(const InventoryItem &item, QWidget *parent)
    : QWidget(parent)
    , m_fill(stockFillFraction(item))
    , m_colour(isLowStock(item) ? palette::errorRed : palette::brandTeal)
{
    setObjectName(QStringLiteral("stock-fill-") + item.id);
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QString::number(qRound(m_fill * 100)) + u'%');
}

void StockFillBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor track = m_colour;
    track.setAlphaF(0.12);
    const QRectF all(rect());
    painter.setBrush(track);
    painter.drawRoundedRect(all, 3, 3);
    // At zero the track alone is the whole picture.
    if (m_fill <= 0)
        return;
    painter.setBrush(m_colour);
    // A fill of 0.25 on a bar 120 px wide paints its left 30 px.
    painter.drawRoundedRect(QRectF(all.left(), all.top(), all.width() * m_fill, all.height()), 3, 3);
}

}  // namespace quoven
