/*
 * Draws star counts from 1 to 5 as one rounded horizontal bar, split into coloured parts by share.
 * The constructor fixes the counts, total, spoken text and child boxes; painting works out its own
 * widths from the same counts and doesn't read the boxes' geometry.
 */
#include "menu/ui/RatingDistributionBar.h"

#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace quoven {

RatingDistributionBar::RatingDistributionBar(const QList<qint64> &counts, int height, QWidget *parent)
    : QWidget(parent)
    , m_height(height)
{
    // value() gives 0 past the end of a short list, so m_counts holds five entries and at(star -
    // 1) stays in range.
    for (int i = 0; i < 5; ++i)
        m_counts.append(std::max<qint64>(0, counts.value(i)));
    for (qint64 count : m_counts)
        m_total += count;
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Text is added before the skip below, so zero counts are still spoken.
    QStringList spoken;
    for (int star = 1; star <= 5; ++star) {
        const qint64 count = m_counts.at(star - 1);
        spoken << QStringLiteral("%1★ %2").arg(star).arg(count);
        if (m_total <= 0 || count <= 0)
            continue;
        // Invisible boxes that the layout sizes by share; the bar paints them.
        auto *segment = new QWidget(this);
        segment->setObjectName(QStringLiteral("dish-dist-%1").arg(star));
        segment->setAttribute(Qt::WA_TransparentForMouseEvents);
        segment->setMinimumWidth(0);
        segment->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Stretch factors are ints: shares in ten-thousandths keep them exact
        // enough and inside an int for any count.
        row->addWidget(segment, std::max(1, int(double(count) * 10000.0 / double(m_total))));
    }
    setAccessibleName(spoken.join(QStringLiteral(", ")));
}

// Returns a fraction from 0 to 1; an empty total gives 0 instead of dividing by zero.
double RatingDistributionBar::shareOf(int star) const
{
    if (m_total <= 0 || star < 1 || star > 5)
        return 0;
    return double(m_counts.at(star - 1)) / double(m_total);
}

QColor RatingDistributionBar::colourOf(int star)
{
    static const QColor colours[] = {QColor(0xB2, 0x33, 0x25), QColor(0xDD, 0x6B, 0x52), QColor(0x93, 0x64, 0x02),
                                     QColor(0x1E, 0x9E, 0x6A), QColor(0x14, 0x6B, 0x48)};
    // Out-of-range stars take the nearest end colour.
    return colours[std::clamp(star, 1, 5) - 1];
}

QSize RatingDistributionBar::sizeHint() const
{
    return {150, m_height};
}

QSize RatingDistributionBar::minimumSizeHint() const
{
    return {20, m_height};
}

void RatingDistributionBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The clip must be set before any fill, or the ends would be square.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_height / 2.0, m_height / 2.0);
    p.setClipPath(clip);
    p.setPen(Qt::NoPen);
    if (m_total <= 0) {
        p.fillRect(rect(), palette::hoverFill);
        return;
    }
    // x stays fractional so rounding doesn't build up: counts 1, 0, 0, 1, 2 at width 200 give 50,
    // 50 and 100.
    double x = 0;
    for (int star = 1; star <= 5; ++star) {
        const double w = shareOf(star) * width();
        if (w <= 0)
            continue;
        p.fillRect(QRectF(x, 0, w, height()), colourOf(star));
        x += w;
    }
}

}  // namespace quoven
