/*
 * Paints a score as a row of star outlines and filled stars. sizeHint and paintEvent use the same
 * step of star size plus gap, so the painted row takes up exactly the hinted width.
 */
#include "ui/ScoreStars.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quoven {

namespace {

constexpr int kStarGap = 2;

// Ten corners 36 degrees apart, starting at the top and alternating between the outer radius and
// 45 % of it. A box 20 wide gives radii of 10 and 4.5.
QPainterPath starPath(const QRectF &box)
{
    QPainterPath path;
    const QPointF centre = box.center();
    const double outer = box.width() / 2.0;
    const double inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? outer : inner;
        const QPointF p(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

}  // namespace

ScoreStars::ScoreStars(int score, int size, QWidget *parent)
    : QWidget(parent)
    , m_score(std::clamp(score, 0, 5))
    , m_size(std::max(1, size))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ScoreStars::setStarCount(int count)
{
    m_count = std::max(1, count);
    // Lowering the count cuts the score for good: 4 of 5 stars becomes 1 after a count of 1, and
    // stays 1 when the count returns to 5.
    m_score = std::clamp(m_score, 0, m_count);
    updateGeometry();
    update();
}

QSize ScoreStars::sizeHint() const
{
    return QSize(m_count * m_size + (m_count - 1) * kStarGap, m_size);
}

void ScoreStars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor amber(0xCA, 0x8A, 0x04);
    const QColor grey(0xE4, 0xEC, 0xEA);
    for (int i = 0; i < m_count; ++i) {
        // The inset is half the 1.5 px pen, leaving room for the outline. At size 16 the second
        // box starts at 18.75 and is 14.5 wide.
        const QRectF box(i * (m_size + kStarGap) + 0.75, 0.75, m_size - 1.5, m_size - 1.5);
        const QPainterPath star = starPath(box);
        if (i < m_score) {
            painter.fillPath(star, amber);
        } else {
            painter.setPen(QPen(grey, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(star);
        }
    }
}

}  // namespace quoven
