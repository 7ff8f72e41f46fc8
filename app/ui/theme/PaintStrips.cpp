#include "ui/theme/PaintStrips.h"

#include <QPainter>

namespace quoven {

void paintInStrips(QPainter &painter, const QRect &area, int lines, const std::function<void()> &paint)
{
    if (lines <= 0 || area.height() <= lines) {
        paint();
        return;
    }
    for (int top = area.top(); top <= area.bottom(); top += lines) {
        painter.save();
        painter.setClipRect(QRect(area.left(), top, area.width(), std::min(lines, area.bottom() - top + 1)),
                            Qt::IntersectClip);
        paint();
        painter.restore();
    }
}

}  // namespace quoven
