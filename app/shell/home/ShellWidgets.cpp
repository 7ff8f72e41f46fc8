/*
 * Paints the shell's small widgets by hand: glyphs, the card, the pending-work dot and the glyph
 * button. The setters here store a value and ask for a repaint; the paint handlers then draw from
 * the stored fields and the current size. GlyphButton passes its glyph name to paintShellGlyph(),
 * which leaves the painter's state as it found it on its own drawing path. Bordered shapes are
 * inset by 0.75, half their 1.5 pen, so the outline is not clipped.
 */
#include "shell/home/ShellWidgets.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/Icons.h"
#include "ui/NamedIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace quoven {

void paintShellGlyph(QPainter &p, const QString &name, const QRectF &r, const QColor &colour)
{
    if (paintNamedIcon(p, name, r, colour))
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke is one eleventh of the width but at least 1.5: a 22-wide glyph gets 2, while a
    // 16-wide one would get 1.45 and is raised to 1.5.
    QPen pen(colour, std::max(1.5, r.width() / 11));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The line drawings keep 12 percent clear on each side, so 22 becomes 16.72 and the outer half
    // of a stroke stays inside r. The kit icons below take the full r.
    const QRectF b = r.adjusted(r.width() * 0.12, r.height() * 0.12, -r.width() * 0.12, -r.height() * 0.12);
    if (name == u"search") {
        paintAppIcon(p, AppIcon::search, r, colour);
    } else if (name == u"person") {
        paintAppIcon(p, AppIcon::person, r, colour);
    } else if (name == u"warning") {
        paintAppIcon(p, AppIcon::warning, r, colour);
    } else if (name == u"check_circle") {
        paintAppIcon(p, AppIcon::check, r, colour);
    } else if (name == u"menu") {
        for (double f : {0.25, 0.5, 0.75})
            p.drawLine(QPointF(b.left(), b.top() + b.height() * f), QPointF(b.right(), b.top() + b.height() * f));
    } else if (name == u"more") {
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        const double d = b.width() / 6;
        for (double f : {0.15, 0.5, 0.85})
            p.drawEllipse(QPointF(b.left() + b.width() * f, b.center().y()), d / 1.2, d / 1.2);
    } else if (name == u"plus") {
        p.drawLine(QPointF(b.center().x(), b.top()), QPointF(b.center().x(), b.bottom()));
        p.drawLine(QPointF(b.left(), b.center().y()), QPointF(b.right(), b.center().y()));
    } else if (name == u"close") {
        p.drawLine(b.topLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomLeft());
    } else if (name == u"refresh") {
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: the arc
        // starts at 60 degrees and runs 300, leaving a gap at the upper right. The arrow tip sits
        // on that start, a quarter width right of centre because cos 60 is 0.5.
        p.drawArc(b, 60 * 16, 300 * 16);
        const QPointF tip(b.center().x() + b.width() / 4, b.top() + b.height() * 0.07);
        p.drawLine(tip, tip + QPointF(-b.width() * 0.2, -b.height() * 0.08));
        p.drawLine(tip, tip + QPointF(-b.width() * 0.05, b.height() * 0.2));
    } else if (name == u"bell") {
        QPainterPath path;
        path.moveTo(b.left() + b.width() * 0.15, b.top() + b.height() * 0.78);
        path.lineTo(b.left() + b.width() * 0.22, b.top() + b.height() * 0.4);
        path.cubicTo(b.left() + b.width() * 0.25, b.top(), b.right() - b.width() * 0.25, b.top(),
                     b.right() - b.width() * 0.22, b.top() + b.height() * 0.4);
        path.lineTo(b.right() - b.width() * 0.15, b.top() + b.height() * 0.78);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(b.center().x() - b.width() * 0.1, b.bottom()),
                   QPointF(b.center().x() + b.width() * 0.1, b.bottom()));
    } else if (name == u"logout") {
        p.drawLine(QPointF(b.left(), b.top()), QPointF(b.left(), b.bottom()));
        p.drawLine(QPointF(b.left() + b.width() * 0.35, b.center().y()), QPointF(b.right(), b.center().y()));
        p.drawLine(QPointF(b.right(), b.center().y()), QPointF(b.right() - b.width() * 0.25, b.top() + b.height() * 0.25));
        p.drawLine(QPointF(b.right(), b.center().y()),
                   QPointF(b.right() - b.width() * 0.25, b.bottom() - b.height() * 0.25));
    } else if (name == u"home") {
        QPainterPath path;
        path.moveTo(b.left(), b.center().y());
        path.lineTo(b.center().x(), b.top());
        path.lineTo(b.right(), b.center().y());
        // A second moveTo() starts a separate open outline, so no line joins the roof to the
        // walls.
        path.moveTo(b.left() + b.width() * 0.18, b.center().y() - b.height() * 0.1);
        path.lineTo(b.left() + b.width() * 0.18, b.bottom());
        path.lineTo(b.right() - b.width() * 0.18, b.bottom());
        path.lineTo(b.right() - b.width() * 0.18, b.center().y() - b.height() * 0.1);
        p.drawPath(path);
    } else if (name == u"grid") {
        // Tiles are sized from the width alone, which suits a square box. With b 16.72 wide and a
        // pen of 2, each tile is 6.36 and the second starts at 10.36, ending on b's right edge.
        const double h = b.width() / 2 - pen.widthF();
        for (double dx : {0.0, b.width() / 2 + pen.widthF()})
            for (double dy : {0.0, b.height() / 2 + pen.widthF()})
                p.drawRoundedRect(QRectF(b.left() + dx, b.top() + dy, h, h), 1.5, 1.5);
    } else if (name == u"bar_chart") {
        for (int i = 0; i < 3; ++i) {
            const double x = b.left() + b.width() * (0.15 + 0.35 * i);
            p.drawLine(QPointF(x, b.bottom()), QPointF(x, b.bottom() - b.height() * (0.4 + 0.3 * i)));
        }
    } else if (name == u"people") {
        p.drawEllipse(QRectF(b.left() + b.width() * 0.3, b.top(), b.width() * 0.4, b.height() * 0.4));
        // The ellipse reaches half its height below b, but only its upper half is drawn, so the
        // shoulders end on b's bottom edge.
        p.drawArc(QRectF(b.left(), b.top() + b.height() * 0.5, b.width(), b.height()), 0, 180 * 16);
    } else {
        p.drawRoundedRect(b.adjusted(b.width() * 0.1, b.height() * 0.1, -b.width() * 0.1, -b.height() * 0.1), 3, 3);
    }
    p.restore();
}

ShellCard::ShellCard(double radius, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
{
    setAttribute(Qt::WA_StyledBackground, false);
}

void ShellCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setPen(QPen(palette::border, 1.5));
    p.setBrush(palette::white);
    p.drawRoundedRect(r, m_radius, m_radius);
}

NavBadgeDot::NavBadgeDot(int size, QColor ring, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_ring(ring)
{
    // A ring adds 1.5 on each side: size 8 gives a widget of 11, and the inset used when painting
    // brings the red part back to 8.
    const int full = ring.isValid() ? size + 3 : size;
    setFixedSize(full, full);
    // Clicks go to the widget the dot lies on.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NavBadgeDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (m_ring.isValid()) {
        p.setBrush(m_ring);
        p.drawEllipse(rect());
    }
    p.setBrush(palette::errorText);
    const double inset = m_ring.isValid() ? 1.5 : 0;
    p.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

GlyphButton::GlyphButton(const QString &glyph, int diameter, double glyphSize, QWidget *parent)
    : PressScaleButton(parent)
    , m_glyph(glyph)
    , m_diameter(diameter)
    , m_glyphSize(glyphSize)
    , m_colour(palette::ink)
    , m_hoverFill(palette::pageBackground)
{
    // The widget is at least 44 square so that a small face keeps a large press area: a diameter
    // of 36 is painted centred with 4 free on each side.
    setFixedSize(std::max(diameter, 44), std::max(diameter, 44));
    connect(this, &PressScaleButton::statesChanged, this, qOverload<>(&QWidget::update));
}

void GlyphButton::setGlyph(const QString &glyph)
{
    m_glyph = glyph;
    update();
}

void GlyphButton::setFill(const QColor &fill, const QColor &hoverFill)
{
    m_fill = fill;
    m_hoverFill = hoverFill;
    update();
}

void GlyphButton::setDot(bool on)
{
    if (m_dot == on)
        return;
    m_dot = on;
    update();
}

QSize GlyphButton::sizeHint() const
{
    return size();
}

void GlyphButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF face(0, 0, m_diameter, m_diameter);
    face.moveCenter(QRectF(rect()).center());
    const double scale = currentScale();
    // Scaling about the face's centre keeps the button in place; everything painted after this,
    // the dot included, scales with it.
    p.translate(face.center());
    p.scale(scale, scale);
    p.translate(-face.center());
    const bool hovered = states().testFlag(InteractionState::hovered);
    // An invalid hover colour means no change on hover: the normal fill stays.
    const QColor fill = hovered && m_hoverFill.isValid() ? m_hoverFill : m_fill;
    p.setPen(m_bordered ? QPen(palette::border, 1.5) : Qt::NoPen);
    p.setBrush(fill);
    const double radius = m_radius < 0 ? m_diameter / 2.0 : m_radius;
    p.drawRoundedRect(face.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    QRectF g(0, 0, m_glyphSize, m_glyphSize);
    g.moveCenter(face.center());
    paintShellGlyph(p, m_glyph, g, isPressEnabled() ? m_colour : palette::muted);
    if (m_dot) {
        p.setPen(QPen(palette::white, 1.5));
        p.setBrush(palette::errorRed);
        // The dot ends 2 short of the face's right edge: on a 40-wide face it spans 29 to 38.
        p.drawEllipse(QRectF(face.right() - 11, face.top() + 2, 9, 9));
    }
}

}  // namespace quoven
