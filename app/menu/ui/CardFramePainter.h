#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QRect>

class QPainter;

namespace quoven {

// Paints a dish card's frame: a face of one colour with a 1 px border and
// rounded corners, as drawRoundedRect paints the rectangle half a pixel in.
// An antialiased rounded rectangle per card was the largest part of the
// dishes tab's paint; here the corners come from one small piece rendered
// once per look and scale, and the straight edges and the face are plain
// fills. At a fractional scale, where fills do not land on whole device
// pixels, it draws the rounded rectangle itself.
class CardFramePainter
{
public:
    void paint(QPainter &painter, const QRect &cell, int radius, const QColor &border, const QColor &face);

private:
    QPixmap corners(int radius, const QColor &border, const QColor &face, qreal ratio);
    QHash<QString, QPixmap> m_pieces;
};

}  // namespace quoven
