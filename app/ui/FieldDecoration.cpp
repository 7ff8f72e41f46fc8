/*
 * Turns a field's state into colours and sizes, and paints the result. fieldDecoration() picks the
 * values without drawing, so a caller can adjust them before passing them to
 * paintFieldDecoration(), which draws the halo first and the box after it.
 */
#include "ui/FieldDecoration.h"

#include "ui/theme/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace quoven {

FieldDecoration fieldDecoration(bool disabled, bool error, InteractionStates states)
{
    const bool focused = states.testFlag(InteractionState::focused);
    const bool hovered = states.testFlag(InteractionState::hovered);
    FieldDecoration d;
    // Error outranks focus, and focus outranks hover: a focused field with an error gets a red
    // border and a red halo.
    if (error)
        d.borderColour = palette::errorRed;
    else if (focused)
        d.borderColour = palette::brandTeal;
    else if (hovered)
        d.borderColour = palette::withOpacity(palette::muted, 0.55);
    else
        d.borderColour = palette::border;
    d.borderWidth = (focused || error) ? 1.5 : 1.0;
    d.radius = 12;
    // Chosen apart from the border, so a disabled field with an error keeps its red outline.
    d.fill = disabled ? palette::hoverFill : palette::white;
    if (focused || error)
        d.halo = palette::withOpacity(error ? palette::errorRed : palette::brandTeal, 0.14);
    return d;
}

QMarginsF fieldContentPadding(bool hasLeadingIcon)
{
    return QMarginsF(hasLeadingIcon ? 4 : 12, 11.5, 12, 11.5);
}

TextStyle fieldTextStyle(bool muted)
{
    TextStyle s;
    s.size = 15;
    s.weight = 400;
    s.lineHeight = 1.4;
    s.colour = muted ? palette::muted : palette::ink;
    return s;
}

void paintFieldDecoration(QPainter &painter, const QRectF &box, const FieldDecoration &d)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (d.halo) {
        QPainterPath ring;
        const QRectF outer = box.adjusted(-fieldHaloSpread, -fieldHaloSpread, fieldHaloSpread, fieldHaloSpread);
        // The radius grows with the spread, which keeps the ring equally wide round the corners.
        ring.addRoundedRect(outer, d.radius + fieldHaloSpread, d.radius + fieldHaloSpread);
        QPainterPath inner;
        inner.addRoundedRect(box, d.radius, d.radius);
        // The box is cut out so the translucent halo never lies under its fill.
        painter.fillPath(ring.subtracted(inner), *d.halo);
    }
    // A pen is centred on its path: a 1.5 px border moves in by 0.75 and a radius of 12 becomes
    // 11.25, keeping the stroke inside the box.
    const double inset = d.borderWidth / 2;
    const QRectF r = box.adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(d.borderColour, d.borderWidth));
    painter.setBrush(d.fill);
    painter.drawRoundedRect(r, std::max(0.0, d.radius - inset), std::max(0.0, d.radius - inset));
    painter.restore();
}

}  // namespace quoven
