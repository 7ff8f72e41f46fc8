/*
 * Draws a square icon button whose picture comes from a glyph, an AppIcon or a named icon. The
 * constructors store their picture and size, then share init, which must run after m_iconSize is
 * set because the padding can derive from it. PressScaleButton supplies the interaction states,
 * and paintEvent reads them for the background and the icon's opacity.
 */
#include "ui/IconTextButton.h"

#include "ui/theme/Palette.h"
#include "ui/Layout.h"
#include "ui/NamedIcons.h"

#include <QPainter>

namespace quoven {

IconTextButton::IconTextButton(KitGlyph glyph, const QString &tooltip, std::function<void()> onPressed,
                               double iconSize, std::optional<int> minTarget, QWidget *parent)
    : PressScaleButton(parent)
    , m_glyph(glyph)
    , m_iconSize(iconSize)
{
    init(tooltip, std::move(onPressed), minTarget);
}

IconTextButton::IconTextButton(AppIcon icon, const QString &tooltip, std::function<void()> onPressed, double iconSize,
                               std::optional<int> minTarget, QWidget *parent)
    : PressScaleButton(parent)
    , m_icon(icon)
    , m_iconSize(iconSize)
{
    init(tooltip, std::move(onPressed), minTarget);
}

IconTextButton::IconTextButton(const QString &namedIcon, const QString &tooltip, std::function<void()> onPressed,
                               double iconSize, std::optional<int> minTarget, QWidget *parent)
    : PressScaleButton(parent)
    , m_iconSize(iconSize)
    , m_namedIcon(namedIcon)
{
    init(tooltip, std::move(onPressed), minTarget);
}

void IconTextButton::init(const QString &tooltip, std::function<void()> onPressed, std::optional<int> minTarget)
{
    m_colour = palette::ink;
    // Giving a minTarget replaces the default 8 px padding; a 16 px icon then gets 14 px a side,
    // 44 px in all.
    if (minTarget)
        m_padding = touchTargetPadding(m_iconSize);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setTooltipText(tooltip);
    setClickCursor(true);
    setOnPressed(std::move(onPressed));
}

void IconTextButton::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void IconTextButton::setGlyph(KitGlyph glyph)
{
    // The button's size does not depend on the picture, so a repaint is enough without a new
    // layout.
    m_glyph = glyph;
    m_icon.reset();
    m_namedIcon.clear();
    update();
}

void IconTextButton::setTooltipText(const QString &tooltip)
{
    setToolTip(tooltip);
    // The button paints no text, so the tooltip doubles as its semantic label.
    setSemanticLabel(tooltip);
}

QSize IconTextButton::sizeHint() const
{
    // Rounded up so that a fractional size is not cut: 17.5 with 8 px padding gives 33.5, so 34.
    const int side = int(std::ceil(m_iconSize + 2 * m_padding));
    return {side, side};
}

void IconTextButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const InteractionStates s = states();
    if (s.testFlag(InteractionState::hovered) || s.testFlag(InteractionState::pressed)) {
        p.setPen(Qt::NoPen);
        // Pressed wins over hovered when both flags are set.
        p.setBrush(palette::withOpacity(palette::slate, s.testFlag(InteractionState::pressed) ? 0.08 : 0.05));
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
    }
    const QColor colour = s.testFlag(InteractionState::disabled) ? palette::withOpacity(m_colour, 0.4) : m_colour;
    const QRectF box((width() - m_iconSize) / 2, (height() - m_iconSize) / 2, m_iconSize, m_iconSize);
    if (m_glyph)
        paintKitGlyph(p, *m_glyph, box, colour);
    else if (m_icon)
        paintAppIcon(p, *m_icon, box, colour);
    else if (!m_namedIcon.isEmpty())
        paintNamedIcon(p, m_namedIcon, box, colour);
}

}  // namespace quoven
