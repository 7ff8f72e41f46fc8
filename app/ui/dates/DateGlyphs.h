#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quoven {

// Line drawings of the date controls, stroked in one colour to fit `rect`.
void paintCalendarGlyph(QPainter &painter, const QRectF &rect, const QColor &colour);
// An arrow pointing left (`left`) or right, for the month page buttons.
void paintArrowGlyph(QPainter &painter, const QRectF &rect, const QColor &colour, bool left);

}  // namespace quoven
