#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quoven {

// The small line glyphs the kit's controls draw themselves, each filling a
// square `box` in one colour.
enum class KitGlyph {
    copy,
    check,
    add,
    minus,
    radioOn,
    radioOff,
    checkboxOn,
    checkboxOff,
    errorOutline,
    cross,
    hourglass,
    arrowLeft,
    arrowRight,
};

void paintKitGlyph(QPainter &painter, KitGlyph glyph, const QRectF &box, const QColor &colour);

}  // namespace quoven
