#include "ui/PaintedPieces.h"

#include <QFontMetrics>

namespace quoven {

PaintedPiece paintedTextPiece(const QFontMetrics &metrics, const QString &text, const QRect &box, int alignment)
{
    const int width = metrics.horizontalAdvance(text);
    int left = box.left();
    if (alignment & Qt::AlignRight)
        left = box.right() + 1 - width;
    else if (alignment & Qt::AlignHCenter)
        left = box.left() + (box.width() - width) / 2;
    return {text, box, QRect(left, box.top(), width, box.height())};
}

}  // namespace quoven
