/*
 * Paints the contact icons, either by passing them on to the app's icon set or by stroking them
 * here on a grid 24 units wide. The view widget keeps an icon and a colour and repaints them
 * through the same function, which other widgets can also call with their own painter. The drawn
 * icons scale by the width of the rectangle alone, so it should be square.
 */
#include "ui/contact/ContactIcons.h"

#include "ui/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace quoven {

void paintContactIcon(QPainter &painter, ContactIcon icon, const QRectF &rect, const QColor &colour)
{
    switch (icon) {
    case ContactIcon::phone:
        paintAppIcon(painter, AppIcon::phone, rect, colour);
        return;
    case ContactIcon::person:
        paintAppIcon(painter, AppIcon::person, rect, colour);
        return;
    case ContactIcon::check:
        paintAppIcon(painter, AppIcon::check, rect, colour);
        return;
    case ContactIcon::mail:
    case ContactIcon::copy:
        break;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Grid units to pixels: an 18 px icon gives 0.75, so the 2 unit pen is 1.5 px wide.
    const double unit = rect.width() / 24.0;
    QPen pen(colour, 2 * unit);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    auto at = [&rect, unit](double x, double y) { return QPointF(rect.left() + x * unit, rect.top() + y * unit); };
    if (icon == ContactIcon::mail) {
        // An outlined envelope with its flap.
        painter.drawRoundedRect(QRectF(at(3, 5), at(21, 19)), 2 * unit, 2 * unit);
        QPainterPath flap;
        flap.moveTo(at(3.5, 6.5));
        flap.lineTo(at(12, 13));
        flap.lineTo(at(20.5, 6.5));
        painter.drawPath(flap);
    } else {
        // Two overlapping sheets.
        painter.drawRoundedRect(QRectF(at(8, 8), at(20, 20)), 2 * unit, 2 * unit);
        // Only the top and left edges of the rear sheet are stroked, since the front one hides the
        // rest; the curve rounds their shared corner.
        QPainterPath back;
        back.moveTo(at(16, 4.5));
        back.lineTo(at(6, 4.5));
        back.quadTo(at(4.5, 4.5), at(4.5, 6));
        back.lineTo(at(4.5, 16));
        painter.drawPath(back);
    }
    painter.restore();
}

ContactIconView::ContactIconView(ContactIcon icon, int size, const QColor &colour, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_colour(colour)
{
    setFixedSize(size, size);
    // Clicks on the icon go to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ContactIconView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintContactIcon(painter, m_icon, QRectF(rect()), m_colour);
}

}  // namespace quoven
