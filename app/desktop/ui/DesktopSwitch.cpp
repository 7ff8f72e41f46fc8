/*
 * Draws a checkable button as a pill-shaped track with a round knob. Every paint derives its
 * colours and knob place afresh from the button's checked, enabled and focus state, so no drawing
 * state is kept between paints.
 */
#include "desktop/ui/DesktopSwitch.h"

#include "ui/theme/Palette.h"

#include <QPainter>

namespace quoven {

DesktopSwitch::DesktopSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize DesktopSwitch::sizeHint() const
{
    return {40, 24};
}

void DesktopSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the focus ring, whose 1.5-wide pen reaches 0.75 beyond the track's
    // edge.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = isChecked() ? palette::brandTeal : palette::border;
    if (!isEnabled())
        fill = palette::withOpacity(fill, 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double knob = track.height() - 4;
    // At 40 × 24 the track is 38 × 22 and the knob 18, so x goes from 3 (off) to 19 (on).
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(palette::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) {
        painter.setPen(QPen(palette::deepTeal, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    }
}

}  // namespace quoven
