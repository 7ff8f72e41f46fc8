/*
 * Draws a text link on top of PressScaleButton, which supplies the interaction states and the
 * scale that paintEvent() applies. linkFont() serves both measuring and painting, so the size hint
 * matches what is drawn. Setters that can change the text's size call updateGeometry() as well as
 * update().
 */
#include "ui/TextLinkButton.h"

#include "ui/theme/TypeRamp.h"

#include <QPainter>

namespace quoven {

TextLinkButton::TextLinkButton(QString text, std::function<void()> onTap, QWidget *parent)
    : PressScaleButton(parent)
    , m_text(std::move(text))
    , m_colour(0x0B, 0x5C, 0x61)
{
    // The text parameter has been moved from by now, so the label is read from m_text.
    setSemanticLabel(m_text);
    setOnPressed(std::move(onTap));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Hovering can switch the underline on or off, so a state change has to repaint.
    connect(this, &PressScaleButton::statesChanged, this, qOverload<>(&QWidget::update));
}

void TextLinkButton::setText(const QString &text)
{
    m_text = text;
    setSemanticLabel(text);
    updateGeometry();
    update();
}

void TextLinkButton::setLook(const QColor &colour, double px, int weight)
{
    m_colour = colour;
    m_px = px;
    m_weight = weight;
    updateGeometry();
    update();
}

QFont TextLinkButton::linkFont() const
{
    QFont f = appFont(m_px, m_weight);
    f.setUnderline(!m_underlineOnHover || states().testFlag(InteractionState::hovered));
    return f;
}

void TextLinkButton::setUnderlineOnHover(bool on)
{
    m_underlineOnHover = on;
    update();
}

QSize TextLinkButton::sizeHint() const
{
    const QFontMetrics fm(linkFont());
    return {fm.horizontalAdvance(m_text) + 2, std::max(44, fm.height())};
}

QSize TextLinkButton::minimumSizeHint() const
{
    // Lets a layout squeeze a long link down to 48 px, where paintEvent() elides the text; a link
    // whose hint is 30 px wide keeps its 30.
    return {std::min(sizeHint().width(), 48), sizeHint().height()};
}

void TextLinkButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(linkFont());
    p.setPen(m_colour);
    const double s = currentScale();
    // Moving the origin to the centre and back makes the text scale about the middle of the box
    // instead of its top left corner.
    p.translate(rect().center());
    p.scale(s, s);
    p.translate(-rect().center());
    p.drawText(QRectF(rect()), Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}

}  // namespace quoven
