/*
 * Implements the kit's buttons. ContentButton holds the content, derives the size hint and the
 * drawn body from it, and keeps the working ring over the icon; its subclasses choose colours from
 * the interaction states and paint the body first, then the focus ring, then the content. Setters
 * that can change the size ask for a new layout as well as a repaint, the others only repaint.
 * LinkButton stands apart, with its own text, font and cached size.
 */
#include "ui/Buttons.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/Layout.h"
#include "ui/ProgressRing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace quoven {

namespace {

// The 2 px pen is centred on its path, so the path moves in by 1 px and the ring's outer edge
// meets the body's edge. The radius is capped at half the ring's height: 999 on a 40 px body gives
// 38 / 2 = 19.
void drawFocusRing(QPainter &painter, const QRectF &body, double radius, const QColor &colour)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 2));
    const QRectF ring = body.adjusted(1, 1, -1, -1);
    const double r = std::min(radius, ring.height() / 2);
    painter.drawRoundedRect(ring, r, r);
}

// Half the shorter side is the largest radius that still fits: a body of 120 by 40 turns 999 into
// 20, a full pill, while a radius of 8 stays 8.
double pillRadius(const QRectF &r, double radius)
{
    return std::min(radius, std::min(r.width(), r.height()) / 2);
}

}  // namespace

ContentButton::ContentButton(QWidget *parent)
    : PressScaleButton(parent)
{
    m_content.font = appFont(13.5, 700);
    // Maximum lets the button shrink below its hint, where the text is elided, but not grow beyond
    // it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void ContentButton::setText(const QString &text)
{
    m_content.text = text;
    // The accessible name follows the text only while no semantic label is set, so a label given
    // on purpose is not overwritten.
    if (semanticLabel().isEmpty())
        setAccessibleName(text);
    updateGeometry();
    update();
}

void ContentButton::setIcon(std::optional<AppIcon> icon)
{
    m_content.icon = icon;
    updateGeometry();
    update();
}

void ContentButton::setIconSize(double size)
{
    m_content.iconSize = size;
    updateGeometry();
    update();
}

void ContentButton::setIconHidden(bool hidden)
{
    m_content.iconHidden = hidden;
    // No new layout is needed, because the hidden icon's room still counts in the content's width.
    update();
}

void ContentButton::setWorking(bool working, int ringDiameter)
{
    m_working = working;
    // Without an icon there is no place for a ring, so nothing is hidden here and the method
    // returns before making one.
    setIconHidden(working && m_content.icon);
    // Deleting null does nothing, so the first call needs no check. A repeated call replaces the
    // ring instead of stacking a second one, and clearing the pointer keeps placeRing from using a
    // deleted ring.
    delete m_ring;
    m_ring = nullptr;
    if (!working || !m_content.icon)
        return;
    // Made anew each time: the ring takes the colour of the button's state
    // now (a button disabled while it works paints its content grey).
    m_ring = new ProgressRing(ringDiameter, 2, contentColour(), 1400, this);
    // Built from the button's name at this moment, so the button has to be named before it starts
    // working for the ring to carry that name.
    m_ring->setObjectName(objectName() + QStringLiteral("-ring"));
    placeRing();
    // A child created when its parent is already visible stays hidden until it is shown; placing
    // it first avoids a flash in the corner.
    m_ring->show();
}

void ContentButton::resizeEvent(QResizeEvent *event)
{
    PressScaleButton::resizeEvent(event);
    // The icon is centred in the body, so its place shifts with the button's size and the ring has
    // to follow.
    placeRing();
}

void ContentButton::placeRing()
{
    if (!m_ring)
        return;
    const QRectF icon = iconRect();
    const QSize ring = m_ring->size();
    // Centres the ring on the icon even when their sizes differ. An icon centre at 30.5 and a 16
    // px ring give 22.5, which rounds to 23, as move takes whole pixels.
    m_ring->move(int(std::lround(icon.center().x() - ring.width() / 2.0)),
                 int(std::lround(icon.center().y() - ring.height() / 2.0)));
}

void ContentButton::setBodyHeight(int height)
{
    m_bodyHeight = height;
    updateGeometry();
    update();
}

void ContentButton::setHorizontalPadding(int padding)
{
    m_horizontalPadding = padding;
    updateGeometry();
    update();
}

QRectF ContentButton::bodyRect() const
{
    // The body is the larger of the set height and the content with its vertical padding, but
    // never taller than the widget. In a 44 px widget a 40 px body starts at (44 - 40) / 2 = 2,
    // which leaves 2 px of press target above and below it.
    const double h = std::min<double>(height(), std::max<double>(m_bodyHeight, m_content.contentHeight() + 2 * m_verticalPadding));
    return QRectF(0, (height() - h) / 2.0, width(), h);
}

QRectF ContentButton::iconRect() const
{
    // The same inset that the paintEvent methods apply before they paint the content; with a
    // different one the ring would miss the icon.
    return m_content.iconRect(bodyRect().adjusted(m_horizontalPadding, 0, -m_horizontalPadding, 0));
}

double ContentButton::textRoom() const
{
    return m_content.textRoom(bodyRect().adjusted(m_horizontalPadding, 0, -m_horizontalPadding, 0));
}

QSize ContentButton::sizeHint() const
{
    const int body = std::max(m_bodyHeight, int(m_content.contentHeight()) + 2 * m_verticalPadding);
    // The touch target raises the widget's height only, and bodyRect keeps the drawn body at its
    // own height. For the width, content of 62 px with a padding of 16 gives 94.
    return QSize(int(m_content.contentWidth()) + 2 * m_horizontalPadding, std::max(body, minTouchTarget));
}

QSize ContentButton::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    // Leaves the padding and the room of one icon, for example 2 * 16 + 16 = 48, whether or not an
    // icon is set. The min keeps a very short text from having a minimum above its hint.
    return QSize(std::min(hint.width(), 2 * m_horizontalPadding + int(m_content.iconSize)), hint.height());
}

// ---- SecondaryButton --------------------------------------------------------

SecondaryButton::SecondaryButton(const QString &text, std::function<void()> onPressed, QWidget *parent)
    : ContentButton(parent)
    , m_background(palette::white)
    , m_textColour(palette::ink)
    , m_borderColour(palette::border)
{
    setClickCursor(true);
    setText(text);
    setOnPressed(std::move(onPressed));
}

void SecondaryButton::setBackground(const QColor &colour)
{
    m_background = colour;
    update();
}

void SecondaryButton::setTextColour(const QColor &colour)
{
    m_textColour = colour;
    update();
}

void SecondaryButton::setBorderColour(const QColor &colour)
{
    m_borderColour = colour;
    update();
}

QColor SecondaryButton::shownTextColour() const
{
    // Disabled outranks the colour that was set. contentColour returns this too, so a ring made in
    // that state matches the text.
    return states().testFlag(InteractionState::disabled) ? palette::muted : m_textColour;
}

QColor SecondaryButton::shownBackground() const
{
    const InteractionStates s = states();
    // Hovered and pressed share one look, and a disabled button keeps its plain background even
    // with one of those flags set.
    if (!s.testFlag(InteractionState::disabled)
        && (s.testFlag(InteractionState::hovered) || s.testFlag(InteractionState::pressed)))
        return palette::blend(m_background, palette::withOpacity(palette::hoverFill, 0.9));
    return m_background;
}

void SecondaryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = bodyRect();
    // Half of the 1.5 px pen, so the outline stays inside the body, which reaches the widget's
    // left and right edges and would be clipped there.
    const double inset = 0.75;
    const QRectF box = body.adjusted(inset, inset, -inset, -inset);
    const double r = pillRadius(box, 999);
    painter.setPen(QPen(m_borderColour, 1.5));
    painter.setBrush(shownBackground());
    painter.drawRoundedRect(box, r, r);
    if (states().testFlag(InteractionState::focused))
        drawFocusRing(painter, body, 999, palette::brandTeal);
    m_content.paint(painter, body.adjusted(m_horizontalPadding, 0, -m_horizontalPadding, 0), shownTextColour());
}

// ---- AccentButton -----------------------------------------------------------

AccentButton::AccentButton(const QString &text, std::function<void()> onPressed, QWidget *parent)
    : ContentButton(parent)
    , m_colour(palette::brandTeal)
{
    // Written straight to the field, since setText below asks for a new layout anyway.
    m_horizontalPadding = 18;
    setClickCursor(true);
    setText(text);
    setOnPressed(std::move(onPressed));
}

void AccentButton::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

QColor AccentButton::shownFill() const
{
    const InteractionStates s = states();
    // Tested first, so a disabled button shows the grey fill whatever other flags are set.
    if (s.testFlag(InteractionState::disabled))
        return palette::hoverFill;
    if (s.testFlag(InteractionState::hovered) || s.testFlag(InteractionState::pressed))
        return palette::blend(m_colour, QColor(0, 0, 0, 26));
    return m_colour;
}

QColor AccentButton::shownTextColour() const
{
    return states().testFlag(InteractionState::disabled) ? palette::muted : palette::white;
}

void AccentButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = bodyRect();
    const double r = pillRadius(body, 999);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shownFill());
    painter.drawRoundedRect(body, r, r);
    if (states().testFlag(InteractionState::focused))
        drawFocusRing(painter, body, 999, palette::ink);
    m_content.paint(painter, body.adjusted(m_horizontalPadding, 0, -m_horizontalPadding, 0), shownTextColour());
}

// ---- PrimaryButton ----------------------------------------------------------

PrimaryButton::PrimaryButton(const QString &text, std::function<void()> onPressed, double radius, bool large,
                             QWidget *parent)
    : ContentButton(parent)
    , m_radius(radius)
{
    // Replaces the font that the ContentButton constructor has already set.
    m_content.font = appFont(14, 600);
    m_content.iconSize = 14;
    setText(text);
    setLarge(large);
    setOnPressed(std::move(onPressed));
}

void PrimaryButton::setRadius(double radius)
{
    m_radius = radius;
    update();
}

// Sets padding and height together, so a body height or horizontal padding set by hand earlier is
// lost. The vertical padding matters only for tall content: when large, a 20 px text needs 20 + 2
// * 10 = 40 and the body stays 44, while a 30 px text needs 50 and makes it grow.
void PrimaryButton::setLarge(bool large)
{
    m_large = large;
    m_horizontalPadding = large ? 16 : 12;
    m_verticalPadding = large ? 10 : 6;
    m_bodyHeight = large ? 44 : 40;
    updateGeometry();
    update();
}

QColor PrimaryButton::shownOverlay() const
{
    const InteractionStates s = states();
    if (s.testFlag(InteractionState::disabled))
        return Qt::transparent;
    // Pressed comes before hovered because both flags can be set at once, and the stronger
    // overlay, 38 of 255 against 20, has to win.
    if (s.testFlag(InteractionState::pressed))
        return QColor(0x0F, 0x17, 0x2A, 38);
    if (s.testFlag(InteractionState::hovered))
        return QColor(0x0F, 0x17, 0x2A, 20);
    return Qt::transparent;
}

QColor PrimaryButton::shownContentColour() const
{
    return states().testFlag(InteractionState::disabled) ? palette::muted : palette::white;
}

void PrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = bodyRect();
    const double r = pillRadius(body, m_radius);
    QPainterPath shape;
    shape.addRoundedRect(body, r, r);
    if (isPressEnabled())
        painter.fillPath(shape, brandGradient(body));
    else
        painter.fillPath(shape, palette::hoverFill);
    // Filled through the same path as the background, so it keeps to the rounded shape. An alpha
    // of 0 means there is no overlay for this state.
    const QColor overlay = shownOverlay();
    if (overlay.alpha() > 0)
        painter.fillPath(shape, overlay);
    if (states().testFlag(InteractionState::focused))
        drawFocusRing(painter, body, r, palette::ink);
    m_content.paint(painter, body.adjusted(m_horizontalPadding, 0, -m_horizontalPadding, 0), shownContentColour());
}

IconLabelAction::IconLabelAction(const QString &label, AppIcon icon, std::function<void()> onPressed, QWidget *parent)
    : PrimaryButton(label, std::move(onPressed), 999, false, parent)
{
    // Both values go in without a layout request of their own; the one in setIcon covers them.
    m_content.iconSize = 14;
    m_content.gap = 6;
    setIcon(icon);
}

// ---- LinkButton -------------------------------------------------------------

LinkButton::LinkButton(const QString &text, std::function<void()> onPressed, const QFont &font, const QColor &colour,
                       QWidget *parent)
    : PressScaleButton(parent)
    , m_text(text)
    , m_font(font)
    , m_colour(colour)
{
    setClickCursor(true);
    setSemanticLabel(text);
    setOnPressed(std::move(onPressed));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize LinkButton::sizeHint() const
{
    // A default QSize is -1 by -1 and counts as empty, so the first call measures. The result is
    // at least 4 wide and 26 high, even for an empty text, so it is measured only once.
    if (m_hint.isEmpty()) {
        const QFontMetricsF m(m_font);
        m_hint = QSize(int(std::ceil(m.horizontalAdvance(m_text))) + 4,
                       std::max(minTouchTarget, int(std::ceil(m.height())) + 26));
    }
    return m_hint;
}

void LinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_colour);
    // Takes off the same 4 px that sizeHint adds, so the text is cut only when the widget is
    // narrower than its hint.
    painter.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, width() - 4));
}

LinkButton *linkButton(std::function<void()> onPressed, const QFont &font, const QColor &colour, const QString &text,
                       QWidget *parent)
{
    return new LinkButton(text, std::move(onPressed), font, colour, parent);
}

}  // namespace quoven
