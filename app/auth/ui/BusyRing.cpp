/*
 * Draws a three-quarter arc that turns once every 900 ms while the widget is shown. Showing it
 * starts an endless animation whose value becomes the angle the paint code reads. Hiding it drops
 * the animation, so a hidden ring asks for no repaints and the next show starts a new one.
 */
#include "auth/ui/BusyRing.h"

#include "core/theme/Motion.h"

#include <QPainter>
#include <QVariantAnimation>

namespace quoven {

BusyRing::BusyRing(int size, const QColor &colour, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
{
    setObjectName(QStringLiteral("busy-ring"));
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BusyRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (animationsDisabled() || m_spin)
        return;
    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(900);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_angle = v.toDouble();
        update();
    });
    m_spin->start();
}

void BusyRing::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_spin)
        m_spin->deleteLater();
    m_spin = nullptr;
}

void BusyRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke follows the size but stays at least 2 px: width 18 gives 2, width 36 gives 4.
    const double stroke = std::max(2.0, width() / 9.0);
    QPen pen(m_colour, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF box = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    // QPainter takes sixteenths of a degree, counter-clockwise, so the minus sign makes the ring
    // turn clockwise: an angle of 90 starts the arc at -1440, and its span is 4320.
    painter.drawArc(box, int(-m_angle * 16), 270 * 16);
}

}  // namespace quoven
