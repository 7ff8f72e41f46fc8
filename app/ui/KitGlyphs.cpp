/*
 * Draws small icons with painter calls, so they scale to any box and take any colour without image
 * files. Coordinates are given on a 24-unit grid, which the at helper maps to a square centred in
 * the box, and lengths are multiplied by u. The shared outline pen is set up before the switch;
 * cases that need a solid shape change pen and brush themselves, and the final restore undoes that
 * for the caller.
 */
#include "ui/KitGlyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace quoven {

void paintKitGlyph(QPainter &p, KitGlyph glyph, const QRectF &box, const QColor &colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double s = std::min(box.width(), box.height());
    // A 40x24 box gives a 24 px square set 8 px in from the left, so a glyph is never stretched.
    const QRectF sq(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    const double u = s / 24.0;  // glyphs are drawn on a 24-unit grid
    auto at = [&](double x, double y) { return QPointF(sq.left() + x * u, sq.top() + y * u); };
    // Strokes are 2 units wide but at least 1: a 10 px square would give 0.83 and gets 1.
    QPen pen(colour, std::max(1.0, 2.0 * u), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case KitGlyph::copy:
        p.drawRoundedRect(QRectF(at(8, 8), at(20, 20)), 2 * u, 2 * u);
        p.drawPolyline(QPolygonF({at(16, 8), at(16, 5), at(4, 5), at(4, 16), at(8, 16)}));
        break;
    case KitGlyph::check:
        p.drawPolyline(QPolygonF({at(5, 12.5), at(10, 17.5), at(19, 7)}));
        break;
    // Draws only the upright stroke; falling through to minus adds the level one, so changing
    // minus changes the plus too.
    case KitGlyph::add:
        p.drawLine(at(12, 5), at(12, 19));
        [[fallthrough]];
    case KitGlyph::minus:
        p.drawLine(at(5, 12), at(19, 12));
        break;
    case KitGlyph::radioOn:
        p.drawEllipse(QRectF(at(3, 3), at(21, 21)));
        // Without a pen the dot keeps its exact size; an outline would widen it.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(at(7.5, 7.5), at(16.5, 16.5)));
        break;
    case KitGlyph::radioOff:
        p.drawEllipse(QRectF(at(3, 3), at(21, 21)));
        break;
    // The braces are needed because later case labels may not jump past the initialised path. The
    // tick is white whatever colour is passed.
    case KitGlyph::checkboxOn: {
        QPainterPath boxPath;
        boxPath.addRoundedRect(QRectF(at(3, 3), at(21, 21)), 4 * u, 4 * u);
        p.fillPath(boxPath, colour);
        p.setPen(QPen(Qt::white, std::max(1.0, 2.2 * u), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({at(7, 12.5), at(10.5, 16), at(17, 8.5)}));
        break;
    }
    case KitGlyph::checkboxOff:
        p.drawRoundedRect(QRectF(at(3.5, 3.5), at(20.5, 20.5)), 4 * u, 4 * u);
        break;
    case KitGlyph::errorOutline:
        p.drawEllipse(QRectF(at(3, 3), at(21, 21)));
        p.drawLine(at(12, 7.5), at(12, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(at(12, 16.5), 1.3 * u, 1.3 * u);
        break;
    case KitGlyph::cross:
        p.drawLine(at(7, 7), at(17, 17));
        p.drawLine(at(17, 7), at(7, 17));
        break;
    case KitGlyph::hourglass:
        // One stroke: top edge, diagonal, bottom edge, then the other diagonal back to the start,
        // crossing at (12, 12).
        p.drawPolyline(QPolygonF({at(6, 3), at(18, 3), at(6, 21), at(18, 21), at(6, 3)}));
        break;
    case KitGlyph::arrowLeft:
        p.drawLine(at(19, 12), at(5, 12));
        p.drawPolyline(QPolygonF({at(11, 6), at(5, 12), at(11, 18)}));
        break;
    case KitGlyph::arrowRight:
        p.drawLine(at(5, 12), at(19, 12));
        p.drawPolyline(QPolygonF({at(13, 6), at(19, 12), at(13, 18)}));
        break;
    }
    p.restore();
}

}  // namespace quoven
