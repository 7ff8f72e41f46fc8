/*
 * Strokes the calendar and arrow glyphs in a coordinate system 24 units wide, scaled to the
 * rectangle's width, and gives the painter back to the caller as it was.
 */
#include "ui/dates/DateGlyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace quoven {

void paintCalendarGlyph(QPainter &painter, const QRectF &rect, const QColor &colour)
{
    const double s = rect.width() / 24.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    painter.scale(s, s);
    // The pen is scaled along with the drawing: in a 16 px rectangle its 2 units come out about
    // 1.3 px wide.
    QPen pen(colour, 2.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(3, 5, 18, 16), 2.5, 2.5);
    painter.drawLine(QPointF(3, 10), QPointF(21, 10));
    painter.drawLine(QPointF(8, 3), QPointF(8, 7));
    painter.drawLine(QPointF(16, 3), QPointF(16, 7));
    painter.restore();
}

void paintArrowGlyph(QPainter &painter, const QRectF &rect, const QColor &colour, bool left)
{
    const double s = rect.width() / 24.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    painter.scale(s, s);
    if (!left) {
        // The path below points left. Moving by 24 and then flipping maps x to 24 - x, so the tip
        // at 5 lands at 19 and the arrow points right.
        painter.translate(24, 0);
        painter.scale(-1, 1);
    }
    QPen pen(colour, 2.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath path;
    path.moveTo(19, 12);
    path.lineTo(5, 12);
    path.moveTo(11, 6);
    path.lineTo(5, 12);
    path.lineTo(11, 18);
    painter.drawPath(path);
    painter.restore();
}

}  // namespace quoven
