/*
 * Measures and paints a one-line pill with an optional icon, either through free functions for
 * code that has its own painter or through a widget that wraps them. Size, elision and painting
 * share the same font, padding and icon size, so a box of the measured size has room for the whole
 * text. Narrower boxes shorten the text with an ellipsis.
 */
#include "ui/StatusChip.h"

#include "ui/PaintedControls.h"
#include "ui/theme/TypeRamp.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quoven {

namespace {
constexpr double padX = 8;

QFont chipFont(bool dense)
{
    return appFont(dense ? 11 : 12, 600);
}

double chipIconSize(bool dense)
{
    return dense ? 12 : 14;
}

QString chipShownText(const QString &text, double room, bool dense)
{
    // Clamped because a box narrower than its padding and icon gives a negative room.
    return QFontMetricsF(chipFont(dense)).elidedText(text, Qt::ElideRight, std::max(0.0, room));
}
}  // namespace

QSize statusChipSize(const QString &text, bool dense, bool withIcon)
{
    const QFontMetricsF fm(chipFont(dense));
    // The 4 is the gap after the icon and must match the step in paintStatusChip(). A normal chip
    // with an icon is 16 + 18 = 34 px plus its text.
    const double lead = withIcon ? chipIconSize(dense) + 4 : 0;
    const double w = 2 * padX + lead + fm.horizontalAdvance(text);
    const double h = fm.height() + 2 * (dense ? 2 : 3);
    // Rounded up, since losing a fraction of a pixel could elide text that should just fit.
    return {int(std::ceil(w)), int(std::ceil(h))};
}

void paintStatusChip(QPainter &p, const QRectF &box, const QString &text, ChipTone tone, std::optional<AppIcon> icon,
                     bool dense)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(chipToneTint(tone));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QColor colour = chipToneText(tone);
    double x = box.left() + padX;
    const double side = chipIconSize(dense);
    if (icon) {
        paintAppIcon(p, *icon, QRectF(x, box.top() + (box.height() - side) / 2, side, side), colour);
        x += side + 4;
    }
    p.setFont(chipFont(dense));
    p.setPen(colour);
    const QRectF textBox(x, box.top(), box.right() - x - padX, box.height());
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, chipShownText(text, textBox.width(), dense));
    p.restore();
}

StatusChip::StatusChip(QString text, ChipTone tone, std::optional<AppIcon> icon, bool dense, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_tone(tone)
    , m_icon(icon)
    , m_dense(dense)
{
    // The chip may shrink below its hint but does not grow past it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The full text is given here, so assistive tools get it even when the drawn text is elided.
    setAccessibleName(m_text);
}

QFont StatusChip::font() const
{
    return chipFont(m_dense);
}

double StatusChip::leadWidth() const
{
    return m_icon ? iconSize() + 4 : 0;
}

QSize StatusChip::sizeHint() const
{
    return statusChipSize(m_text, m_dense, bool(m_icon));
}

QSize StatusChip::minimumSizeHint() const
{
    // Leaves 12 px for text: 16 + 18 + 12 = 46 with a normal icon.
    return {int(2 * padX + leadWidth() + 12), sizeHint().height()};
}

QString StatusChip::shownText() const
{
    // The same room that paintStatusChip() computes for its text box when the box is the widget's
    // rect.
    return chipShownText(m_text, width() - 2 * padX - leadWidth(), m_dense);
}

void StatusChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintStatusChip(p, QRectF(rect()), m_text, m_tone, m_icon, m_dense);
}

}  // namespace quoven
