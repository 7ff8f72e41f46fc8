/*
 * Measures one-line text and places its ink rectangle inside a box by the horizontal alignment
 * flags, with left as the fallback.
 */
#include "ui/PaintedPieces.h"

#include <QFontMetricsF>

#include <cmath>

namespace quoven {

int wholeTextWidth(const QFont &font, const QString &text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

PaintedPiece paintedTextPiece(const QFont &font, const QString &text, const QRect &box, int alignment)
{
    const int width = wholeTextWidth(font, text);
    int left = box.left();
    if (alignment & Qt::AlignRight)
        left = box.right() + 1 - width;
    else if (alignment & Qt::AlignHCenter)
        left = box.left() + (box.width() - width) / 2;
    return {text, box, QRect(left, box.top(), width, box.height())};
}

}  // namespace quoven
