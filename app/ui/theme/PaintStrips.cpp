/*
 * Cuts a rectangle into full-width strips and runs one paint callback per strip under a clip. The
 * geometry is worked out apart from the painting, so a caller can pass its own list of strips.
 */
#include "ui/theme/PaintStrips.h"

#include <QPainter>
#include <algorithm>

namespace quoven {

QList<QRect> stripsOf(const QRect &area, int lines, const QList<QRect> &whole)
{
    // A count of zero or less must leave here, because the stepping loop in cut would never
    // advance.
    if (lines <= 0 || area.height() <= lines)
        return {area};
    // The rows the whole bands hold, in order and merged where they meet.
    QList<std::pair<int, int>> bands;
    for (const QRect &band : whole) {
        const int top = std::max(band.top(), area.top());
        const int bottom = std::min(band.bottom(), area.bottom());
        if (band.isValid() && top <= bottom)
            bands.append({top, bottom});
    }
    std::sort(bands.begin(), bands.end());
    QList<std::pair<int, int>> merged;
    for (const auto &band : bands) {
        // The + 1 also joins bands that only touch: rows 10–19 and 20–29 become 10–29, while 10–19
        // and 21–29 stay apart and leave row 20 to be cut between them.
        if (!merged.isEmpty() && band.first <= merged.last().second + 1)
            merged.last().second = std::max(merged.last().second, band.second);
        else
            merged.append(band);
    }
    QList<QRect> strips;
    const auto rows = [&](int top, int bottom) {
        return QRect(area.left(), top, area.width(), bottom - top + 1);
    };
    // Both ends are inclusive: with 64 lines, rows 0–149 give 0–63, 64–127 and 128–149. An empty
    // range, as before a band at the area's top, adds nothing.
    const auto cut = [&](int top, int bottom) {
        for (; top <= bottom; top += lines)
            strips.append(rows(top, std::min(bottom, top + lines - 1)));
    };
    int next = area.top();
    for (const auto &band : merged) {
        cut(next, band.first - 1);
        strips.append(rows(band.first, band.second));
        next = band.second + 1;
    }
    cut(next, area.bottom());
    return strips;
}

void paintStrips(QPainter &painter, const QList<QRect> &strips, const std::function<void()> &paint)
{
    // A lone strip gets no clip, so paint itself must keep to the area.
    if (strips.size() == 1) {
        paint();
        return;
    }
    for (const QRect &strip : strips) {
        painter.save();
        painter.setClipRect(strip, Qt::IntersectClip);
        paint();
        painter.restore();
    }
}

void paintInStrips(QPainter &painter, const QRect &area, int lines, const std::function<void()> &paint)
{
    paintStrips(painter, stripsOf(area, lines), paint);
}

}  // namespace quoven
