#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

namespace quoven {

// The icons that navigation, menus, the tour and the banners name in text
// ("receipt_long", "campaign" …), bundled under assets/icons/nav. Names are
// the ones the navigation catalogue uses, so a catalogue entry and its icon
// file carry the same word.

// The resource path of a named icon, or "" when the set has no such icon.
QString namedIconResource(const QString &name);
bool hasNamedIcon(const QString &name);

// The icon at `size` logical px in one colour; a null pixmap for an unknown name.
QPixmap namedIconPixmap(const QString &name, double size, const QColor &colour, qreal devicePixelRatio = 1.0);
// Paints the icon into `rect`; false (nothing painted) for an unknown name.
bool paintNamedIcon(QPainter &painter, const QString &name, const QRectF &rect, const QColor &colour);

}  // namespace quoven
