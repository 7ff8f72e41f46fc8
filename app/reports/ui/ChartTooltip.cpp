/*
 * Draws a small dark text bubble near a chart point. show() does all the measuring and placing,
 * and leaves the box and text rectangle for boundingRect() and paint() to use. The item starts
 * hidden, with an empty box until the first show().
 */
#include "reports/ui/ChartTooltip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace quoven {

namespace {
constexpr double kTooltipMaxWidth = 120;
constexpr double kTooltipPadX = 10;
constexpr double kTooltipPadY = 6;
}  // namespace

ChartTooltip::ChartTooltip(QFont font, QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , m_font(std::move(font))
{
    setZValue(20);
    hide();
}

void ChartTooltip::show(const QString &text, const QPointF &anchor, const QRectF &bounds)
{
    // Must come before m_box changes, as the scene relies on the bounds it knew.
    prepareGeometryChange();
    m_text = text;
    const QFontMetricsF metrics(m_font);
    const double inner = kTooltipMaxWidth - 2 * kTooltipPadX;
    const QRectF textBox = metrics.boundingRect(QRectF(0, 0, inner, 1000), Qt::AlignCenter | Qt::TextWordWrap, text);
    const QSizeF size(std::min(kTooltipMaxWidth, textBox.width() + 2 * kTooltipPadX), textBox.height() + 2 * kTooltipPadY);
    double x = anchor.x() - size.width() / 2;
    double y = anchor.y() - size.height() - 8;
    // No room above puts it below the point. A box 80 by 30 at anchor (10, 20) in bounds from (0,
    // 0) gets y -18, so 28, and x -30, clamped to 0.
    if (y < bounds.top())
        y = anchor.y() + 8;
    // The inner max keeps the upper limit from falling under the lower one, which std::clamp does
    // not allow; a box wider than the bounds starts at their left edge.
    x = std::clamp(x, bounds.left(), std::max(bounds.left(), bounds.right() - size.width()));
    y = std::clamp(y, bounds.top(), std::max(bounds.top(), bounds.bottom() - size.height()));
    setPos(x, y);
    m_box = QRectF(QPointF(0, 0), size);
    m_textRect = m_box.adjusted(kTooltipPadX, kTooltipPadY, -kTooltipPadX, -kTooltipPadY);
    QGraphicsItem::show();
    update();
}

QRectF ChartTooltip::boundingRect() const
{
    return m_box;
}

void ChartTooltip::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0x0F, 0x21, 0x1D, 0xEE));
    painter->drawRoundedRect(m_box, 10, 10);
    painter->setPen(Qt::white);
    painter->setFont(m_font);
    // The same flags as in the measuring, so the lines break alike.
    painter->drawText(m_textRect, Qt::AlignCenter | Qt::TextWordWrap, m_text);
}

}  // namespace quoven
