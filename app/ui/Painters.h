#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>

class QPainter;

namespace quoven {

// The small trend line of the dashboard tiles: the lowest value touches the
// bottom edge, the highest the top; a 16 % tint under the line, a 2.6 px
// round line and a 3.2 px dot at the last point. Fewer than two values
// paint nothing.
void paintSparkline(QPainter &painter, const QSizeF &size, const QList<double> &values,
                    const QColor &colour = QColor(0x06, 0x7A, 0x82));

// The white tick inside a ticked checkbox.
void paintCheckMark(QPainter &painter, const QSizeF &size);

// Google's four-colour G, filling the square of the shorter side.
void paintGoogleMark(QPainter &painter, const QSizeF &size);

// The app's brand mark (a rounded frame holding four small squares), on a
// 96-unit grid scaled to the width. onDark paints the all-white variant.
void paintBrandMark(QPainter &painter, const QSizeF &size, bool onDark);

}  // namespace quoven
