/*
 * Draws a faint full circle with a turning arc over it. An endless animation feeds the angle and
 * requests repaints, and runs only between show and hide.
 */
#include "ui/ProgressRing.h"

#include "ui/theme/Motion.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace quoven {

ProgressRing::ProgressRing(int diameter, double strokeWidth, QColor colour, int cycleMs, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_stroke(strokeWidth)
    , m_colour(std::move(colour))
    , m_spin(new QVariantAnimation(this))
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(cycleMs);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_angle = v.toDouble();
        update();
    });
}

void ProgressRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // With reduced motion the angle is left alone and the arc stands still; the setting is read at
    // show time.
    if (!animationsDisabled())
        m_spin->start();
}

void ProgressRing::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_spin->stop();
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on its path, so half the stroke would be cut off: 26 across with stroke 3
    // gives a 23-wide box.
    const double inset = m_stroke / 2.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setPen(QPen(palette::withOpacity(m_colour, 0.15), m_stroke));
    p.drawEllipse(box);
    QPen arc(m_colour, m_stroke);
    arc.setCapStyle(Qt::RoundCap);
    p.setPen(arc);
    // drawArc counts sixteenths of a degree counter-clockwise, so the minus turns the arc
    // clockwise: 90° becomes -1440.
    p.drawArc(box, int(-m_angle * 16), 270 * 16);
}

LoadingSpinner::LoadingSpinner(int padding, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->addWidget(new ProgressRing(26, 3, palette::brandTeal, 1400), 0, Qt::AlignCenter);
}

}  // namespace quoven
