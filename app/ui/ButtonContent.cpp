/*
 * Measures a button's icon and text and paints them as one centred group. The content size is the
 * natural one, for size hints, while the other methods work from the rectangle really given and
 * elide the text to the room left beside the icon. iconRect and paint repeat the same width sum,
 * so they have to change together, or the icon and the text drift apart.
 */
#include "ui/ButtonContent.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace quoven {

double ButtonContent::contentWidth() const
{
    const double textWidth = text.isEmpty() ? 0.0 : QFontMetricsF(font).horizontalAdvance(text);
    double width = textWidth;
    if (icon)
        width += iconSize + (text.isEmpty() ? 0.0 : gap);
    // Rounded up so that the text is not elided for a fraction of a pixel: icon 16, gap 6 and text
    // 40.3 make 62.3, so 63.
    return std::ceil(width);
}

double ButtonContent::contentHeight() const
{
    const double textHeight = text.isEmpty() ? 0.0 : QFontMetricsF(font).height();
    return std::ceil(std::max(textHeight, icon ? iconSize : 0.0));
}

double ButtonContent::textRoom(const QRectF &rect) const
{
    const double iconPart = icon ? iconSize + (text.isEmpty() ? 0.0 : gap) : 0.0;
    // Held at 0 when the icon alone is too wide: a 10 px rect less 16 and 6 would give -12.
    return std::max(0.0, rect.width() - iconPart);
}

QRectF ButtonContent::iconRect(const QRectF &rect) const
{
    if (!icon)
        return {};
    const QFontMetricsF metrics(font);
    const double iconPart = iconSize + (text.isEmpty() ? 0.0 : gap);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, textRoom(rect));
    const double width = iconPart + (shown.isEmpty() ? 0.0 : metrics.horizontalAdvance(shown));
    return QRectF(rect.center().x() - width / 2, rect.center().y() - iconSize / 2, iconSize, iconSize);
}

void ButtonContent::paint(QPainter &painter, const QRectF &rect, const QColor &colour) const
{
    const QFontMetricsF metrics(font);
    const double iconPart = icon ? iconSize + (text.isEmpty() ? 0.0 : gap) : 0.0;
    const QString shown = metrics.elidedText(text, Qt::ElideRight, textRoom(rect));
    const double width = iconPart + (shown.isEmpty() ? 0.0 : metrics.horizontalAdvance(shown));
    double x = rect.center().x() - width / 2;
    painter.save();
    if (icon) {
        if (!iconHidden)
            paintAppIcon(painter, *icon, iconRect(rect), colour);
        // Moves on even when the icon is hidden, so the text stays where it was while a ring
        // stands in that room.
        x += iconPart;
    }
    if (!shown.isEmpty()) {
        painter.setFont(font);
        painter.setPen(colour);
        const QRectF textRect(x, rect.top(), rect.right() - x, rect.height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    painter.restore();
}

}  // namespace quoven
