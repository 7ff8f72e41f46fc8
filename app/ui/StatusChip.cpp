#include "ui/StatusChip.h"

#include "ui/theme/TypeRamp.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quoven {

namespace {
constexpr double padX = 8;
}

StatusChip::StatusChip(QString text, ChipTone tone, std::optional<AppIcon> icon, bool dense, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_tone(tone)
    , m_icon(icon)
    , m_dense(dense)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(m_text);
}

QFont StatusChip::font() const
{
    return appFont(m_dense ? 11 : 12, 600);
}

double StatusChip::leadWidth() const
{
    return m_icon ? iconSize() + 4 : 0;
}

QSize StatusChip::sizeHint() const
{
    const QFontMetricsF fm(font());
    const double w = 2 * padX + leadWidth() + fm.horizontalAdvance(m_text);
    const double h = fm.height() + 2 * (m_dense ? 2 : 3);
    return {int(std::ceil(w)), int(std::ceil(h))};
}

QSize StatusChip::minimumSizeHint() const
{
    return {int(2 * padX + leadWidth() + 12), sizeHint().height()};
}

QString StatusChip::shownText() const
{
    const double room = width() - 2 * padX - leadWidth();
    return QFontMetricsF(font()).elidedText(m_text, Qt::ElideRight, std::max(0.0, room));
}

void StatusChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(chipToneTint(m_tone));
    const QRectF box(rect());
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QColor colour = chipToneText(m_tone);
    double x = padX;
    if (m_icon) {
        paintAppIcon(p, *m_icon, QRectF(x, (height() - iconSize()) / 2, iconSize(), iconSize()), colour);
        x += iconSize() + 4;
    }
    p.setFont(font());
    p.setPen(colour);
    p.drawText(QRectF(x, 0, width() - x - padX, height()), Qt::AlignVCenter | Qt::AlignLeft, shownText());
}

}  // namespace quoven
