/*
 * Draws a rounded, bordered card out of cached corner images and plain rectangle fills. paint()
 * first decides whether the cell maps onto whole device pixels and is large enough; if not, it
 * draws the shape directly through drawFrame(). Otherwise corners() supplies a small pixmap,
 * rendered by the same drawFrame(), so both routes follow one geometry.
 */
#include "menu/ui/CardFramePainter.h"

#include <QPainter>
#include <cmath>

namespace quoven {

namespace {

void drawFrame(QPainter &p, const QRectF &box, int radius, const QColor &border, const QColor &face)
{
    p.setPen(QPen(border, 1));
    p.setBrush(face);
    // A 1 px pen is centred on its path, so the half-pixel inset keeps the stroke inside the box:
    // for a width of 10 the path runs from 0.5 to 9.5 and the border fills the outermost pixels.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace

QPixmap CardFramePainter::corners(int radius, const QColor &border, const QColor &face, qreal ratio)
{
    // All that changes the rendered piece must be in the key, alpha included, or a card would get
    // another look's corners. Entries stay for the painter's lifetime.
    const QString key = QString::number(radius) + u'|' + border.name(QColor::HexArgb) + u'|'
                        + face.name(QColor::HexArgb) + u'|' + QString::number(ratio);
    const auto found = m_pieces.constFind(key);
    if (found != m_pieces.cend())
        return *found;
    // A frame just big enough to hold all four corners and a pixel of edge
    // between them.
    const int side = 2 * radius + 2;
    QPixmap piece(QSize(side, side) * ratio);
    piece.setDevicePixelRatio(ratio);
    piece.fill(Qt::transparent);
    QPainter p(&piece);
    p.setRenderHint(QPainter::Antialiasing);
    drawFrame(p, QRectF(0, 0, side, side), radius, border, face);
    p.end();
    m_pieces.insert(key, piece);
    return piece;
}

void CardFramePainter::paint(QPainter &p, const QRect &cell, int radius, const QColor &border, const QColor &face)
{
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QTransform &t = p.worldTransform();
    // A ratio of 1.25, a scaled or rotated painter, or an offset such as 0.5 makes this false.
    const bool whole = std::abs(ratio - std::round(ratio)) < 1e-6 && t.type() <= QTransform::TxTranslate
                       && std::abs(t.dx() - std::round(t.dx())) < 1e-6 && std::abs(t.dy() - std::round(t.dy())) < 1e-6;
    const int reach = radius + 1;  // a corner's square, its border pixel included
    // With radius 12, reach is 13 and the smallest tiled cell is 27 by 27: two corners and one
    // pixel of edge.
    if (!whole || cell.width() < 2 * reach + 1 || cell.height() < 2 * reach + 1) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        drawFrame(p, QRectF(cell), radius, border, face);
        p.restore();
        return;
    }
    const QPixmap piece = corners(radius, border, face, ratio);
    const int side = 2 * radius + 2;
    const auto part = [&](int x, int y, int fromX, int fromY) {
        // The target is in logical units, but the source rectangle counts the pixmap's own pixels,
        // hence the factor.
        p.drawPixmap(QRectF(x, y, reach, reach), piece,
                     QRectF(fromX * ratio, fromY * ratio, reach * ratio, reach * ratio));
    };
    const int left = cell.left();
    const int top = cell.top();
    // Not cell.right(), which in QRect is one less than left plus width.
    const int right = cell.left() + cell.width() - reach;
    const int bottom = cell.top() + cell.height() - reach;
    part(left, top, 0, 0);
    part(right, top, side - reach, 0);
    part(left, bottom, 0, side - reach);
    part(right, bottom, side - reach, side - reach);
    const int innerWidth = cell.width() - 2 * reach;
    const int innerHeight = cell.height() - 2 * reach;
    // The straight edges: the border's pixel row or column, the face inside.
    p.fillRect(QRect(left + reach, top, innerWidth, 1), border);
    p.fillRect(QRect(left + reach, top + 1, innerWidth, reach - 1), face);
    p.fillRect(QRect(left + reach, cell.top() + cell.height() - 1, innerWidth, 1), border);
    p.fillRect(QRect(left + reach, bottom, innerWidth, reach - 1), face);
    p.fillRect(QRect(left, top + reach, 1, innerHeight), border);
    p.fillRect(QRect(cell.left() + cell.width() - 1, top + reach, 1, innerHeight), border);
    // The fills and corners tile the cell without overlapping, so a translucent colour is blended
    // once per pixel.
    p.fillRect(QRect(left + 1, top + reach, cell.width() - 2, innerHeight), face);
}

}  // namespace quoven
