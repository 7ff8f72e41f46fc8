/*
 * Draws two kinds of circular icon button and leaves presses, tooltip and pointer states to the
 * base class. The constructor sets everything once; paintEvent then picks the face by kind and
 * reads the hover flag afresh, so each change of state just asks for a repaint.
 */
#include "menu/ui/InventoryRoundButton.h"

#include "ui/Icons.h"
#include "ui/theme/Palette.h"

#include <QLinearGradient>
#include <QPainter>

namespace quoven {

InventoryRoundButton::InventoryRoundButton(Kind kind, const QString &label, std::function<void()> onPressed,
                                           QWidget *parent)
    : PressScaleButton(parent)
    , m_kind(kind)
{
    setFixedSize(44, 44);
    setToolTip(label);
    setSemanticLabel(label);
    setOnPressed(std::move(onPressed));
    setClickCursor(true);
    connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
}

void InventoryRoundButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset is half of the 1.5 px outline: the circle runs from 0.75 to 43.25 and its stroke
    // ends at 0 and 44, unclipped.
    const QRectF circle = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const bool hovered = states().testFlag(InteractionState::hovered);
    if (m_kind == Kind::plusPrimary) {
        QLinearGradient fill(circle.topLeft(), circle.bottomRight());
        fill.setColorAt(0, palette::gradientStart);
        fill.setColorAt(1, palette::gradientEnd);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(circle);
        // The pen is still off here, so hovering adds an 8% tint without an outline.
        if (hovered) {
            QColor overlay = palette::slate;
            overlay.setAlphaF(0.08);
            painter.setBrush(overlay);
            painter.drawEllipse(circle);
        }
        paintAppIcon(painter, AppIcon::plus, QRectF(12, 12, 20, 20), palette::white);
        return;
    }
    painter.setPen(QPen(palette::border, 1.5));
    painter.setBrush(hovered ? palette::hoverFill : palette::white);
    painter.drawEllipse(circle);
    // Three list lines with a plus beside the last one.
    painter.setPen(QPen(palette::ink, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(13, 16), QPointF(25, 16));
    painter.drawLine(QPointF(13, 21), QPointF(25, 21));
    painter.drawLine(QPointF(13, 26), QPointF(20, 26));
    // The plus is centred on (27, 27) with arms of 4 px; the last list line stops at 20 to leave
    // it room.
    painter.drawLine(QPointF(27, 23), QPointF(27, 31));
    painter.drawLine(QPointF(23, 27), QPointF(31, 27));
}

}  // namespace quoven
