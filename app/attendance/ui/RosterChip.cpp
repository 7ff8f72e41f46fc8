/*
 * Paints one rostered shift, or the count of further shifts, as a single line of text with an
 * optional dot before it. The kind decides the font, padding and background, and the size hints
 * and the painting must agree on these: sizeHint reserves the room that paintEvent then uses, and
 * text that gets less room is elided.
 */
#include "attendance/ui/RosterChip.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace quoven {

namespace {

constexpr int rosterDotSize = 7;

}  // namespace

RosterChip::RosterChip(RosterChipKind kind, QString text, QColor textColour, QColor fill, std::optional<QColor> dot,
                       QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_text(std::move(text))
    , m_textColour(std::move(textColour))
    , m_fill(std::move(fill))
    , m_dot(std::move(dot))
{
    setObjectName(kind == RosterChipKind::overflow ? QStringLiteral("roster-overflow") : QStringLiteral("roster-chip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The overflow chip never grows past its text, while the other kinds take the width the day
    // offers.
    setSizePolicy(kind == RosterChipKind::overflow ? QSizePolicy::Maximum : QSizePolicy::Expanding,
                  QSizePolicy::Fixed);
    setToolTip(m_text);
}

// Used for both measuring and painting; a different font in either would make the text miss the
// size reserved for it.
QFont RosterChip::chipFont() const
{
    QFont f = font();
    f.setPixelSize(m_kind == RosterChipKind::line ? 13 : 12);
    f.setWeight(m_kind == RosterChipKind::overflow ? QFont::Medium : QFont::DemiBold);
    return f;
}

QSize RosterChip::sizeHint() const
{
    const QFontMetrics metrics(chipFont());
    // The dot takes 7 pixels and a gap of 5. For a text 80 wide with a dot, a grid chip asks for
    // 80 + 12 + 12 + 2 = 106 and a line chip for 94.
    const int dot = m_dot ? rosterDotSize + 5 : 0;
    const int pad = m_kind == RosterChipKind::line ? 0 : 12;
    return {metrics.horizontalAdvance(m_text) + dot + pad + 2, metrics.height() + (m_kind == RosterChipKind::line ? 4 : 8)};
}

QSize RosterChip::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    // Chips with a name may shrink to 24 pixels and are elided, but a cut count would be useless,
    // so overflow keeps its full width.
    return {m_kind == RosterChipKind::overflow ? hint.width() : 24, hint.height()};
}

void RosterChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_kind == RosterChipKind::grid) {
        QColor tint = m_fill;
        tint.setAlphaF(0.14);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(box, 6, 6);
    } else if (m_kind == RosterChipKind::overflow) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xEE, 0xF1, 0xF0));
        painter.drawRoundedRect(box, 6, 6);
    }
    // The 6 pixels here and the 6 taken off on the right are the 12 of padding in sizeHint.
    qreal x = m_kind == RosterChipKind::line ? 0 : 6;
    if (m_dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_dot);
        painter.drawEllipse(QRectF(x, (height() - rosterDotSize) / 2.0, rosterDotSize, rosterDotSize));
        x += rosterDotSize + 5;
    }
    painter.setFont(chipFont());
    painter.setPen(m_textColour);
    // In a grid chip 100 wide with a dot, the text starts at 6 + 7 + 5 = 18 and has 100 - 18 - 6 =
    // 76 pixels.
    const QRectF textBox(x, 0, width() - x - (m_kind == RosterChipKind::line ? 0 : 6), height());
    const QString shown = QFontMetrics(chipFont()).elidedText(m_text, Qt::ElideRight, int(textBox.width()));
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, shown);
}

}  // namespace quoven
