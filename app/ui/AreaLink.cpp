/*
 * Paints an icon followed by a label as one pressable link. The constructor fixes the label, icon
 * and current flag, and has the link repainted when its interaction state changes. The same font
 * choice feeds both measuring and painting, so a bold current label is given the width it is drawn
 * with.
 */
#include "ui/AreaLink.h"

#include "ui/NamedIcons.h"
#include "ui/theme/TypeRamp.h"

#include <QPainter>

namespace quoven {

namespace {
constexpr double iconSize = 16;
constexpr int iconGap = 6;
// High enough to hit with a finger, low enough to sit under a pill row.
constexpr int linkHeight = 32;
}  // namespace

AreaLink::AreaLink(QString icon, QString label, bool current, std::function<void()> onTap, QWidget *parent)
    : PressScaleButton(parent)
    , m_icon(std::move(icon))
    , m_label(std::move(label))
    , m_current(current)
{
    setSemanticLabel(m_label);
    setToolTip(m_label);
    // A current link drops onTap here, which is what leaves it inert.
    if (!m_current)
        setOnPressed(std::move(onTap));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(this, &PressScaleButton::statesChanged, this, qOverload<>(&QWidget::update));
}

QFont AreaLink::labelFont() const
{
    QFont f = appFont(13, m_current ? 700 : 600);
    f.setUnderline(!m_current && states().testFlag(InteractionState::hovered));
    return f;
}

QSize AreaLink::sizeHint() const
{
    const QFontMetrics fm(labelFont());
    // A label 50 px wide gives 16 + 6 + 50 + 4 = 76 px.
    return {int(iconSize) + iconGap + fm.horizontalAdvance(m_label) + 4, std::max(linkHeight, fm.height())};
}

void AreaLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = m_current ? QColor(0x0F, 0x21, 0x1D) : QColor(0x0B, 0x5C, 0x61);
    const double s = currentScale();
    // Moves the origin to the middle so the scale works around it, then back so the drawing below
    // uses plain widget coordinates.
    p.translate(rect().center());
    p.scale(s, s);
    p.translate(-rect().center());
    const QRectF iconBox(0, (height() - iconSize) / 2.0, iconSize, iconSize);
    paintNamedIcon(p, m_icon, iconBox, colour);
    p.setFont(labelFont());
    p.setPen(colour);
    const QRect text = rect().adjusted(int(iconSize) + iconGap, 0, 0, 0);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(m_label, Qt::ElideRight, text.width()));
}

}  // namespace quoven
