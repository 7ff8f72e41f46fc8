/*
 * Draws a pill-shaped choice whose size depends on the label and the compact flag, never on the
 * selection. A tap only runs the callback given to the base button; the selected look changes when
 * the owner calls setSelected.
 */
#include "ui/ChoicePill.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quoven {

ChoicePill::ChoicePill(QString label, bool selected, std::function<void()> onTap, bool compact, QWidget *parent)
    : PressScaleButton(parent)
    , m_label(std::move(label))
    , m_selected(selected)
    , m_compact(compact)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSemanticLabel(m_label);
    setClickCursor(true);
    setOnPressed(std::move(onTap));
}

void ChoicePill::setSelected(bool selected)
{
    m_selected = selected;
    // A repaint is enough, as no size depends on the selection.
    update();
}

QFont ChoicePill::font() const
{
    return appFont(m_compact ? 12 : 13, 700);
}

QSize ChoicePill::sizeHint() const
{
    const double padX = m_compact ? 14 : 16;
    const double w = 2 * padX + QFontMetricsF(font()).horizontalAdvance(m_label);
    // Rounded up so the label is not elided for a fraction of a pixel: 50.3 wide with 2 × 16
    // padding gives 83, which leaves 51 for the text.
    return {int(std::ceil(w)), m_compact ? 36 : 40};
}

void ChoicePill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half of the 1.5 px pen, so the border stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const double radius = box.height() / 2;
    QColor labelColour;
    if (m_selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(brandGradient(box));
        labelColour = palette::white;
    } else {
        p.setPen(QPen(palette::border, 1.5));
        p.setBrush(states().testFlag(InteractionState::hovered) ? palette::hoverFill : palette::white);
        labelColour = palette::muted;
    }
    p.drawRoundedRect(box, radius, radius);
    p.setFont(font());
    p.setPen(labelColour);
    // Must match the padding in sizeHint, or a label at its natural size would be cut.
    const double padX = m_compact ? 14 : 16;
    const QRectF text = QRectF(rect()).adjusted(padX, 0, -padX, 0);
    p.drawText(text, Qt::AlignCenter, QFontMetricsF(font()).elidedText(m_label, Qt::ElideRight, text.width()));
}

}  // namespace quoven
