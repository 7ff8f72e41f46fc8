/*
 * Turns hover changes into a lift value between 0 and 1 and paints the shadow that goes with it.
 * setHovered replaces the run in progress with a new one, each tick passes through apply to the
 * callback, and the same kind of value scales the shadow's alpha in paintHoverLiftShadow.
 */
#include "ui/HoverLiftMotion.h"

#include "ui/theme/Curves.h"
#include "ui/theme/Motion.h"

#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>

namespace quoven {

HoverLiftMotion::HoverLiftMotion(std::function<void(double)> onValue, QObject *parent)
    : QObject(parent)
    , m_onValue(std::move(onValue))
{
}

void HoverLiftMotion::setHovered(bool hovered)
{
    if (animationsDisabled()) {
        // No hover handling at all: the card stays as it is drawn.
        if (m_animation) {
            m_animation->stop();
            m_animation->deleteLater();
            m_animation = nullptr;
        }
        m_hovered = false;
        apply(0.0);
        return;
    }
    // A repeated enter or leave must not restart a run already heading there.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
    }
    // A new run from wherever the last one got to.
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(m_value);
    animation->setEndValue(hovered ? 1.0 : 0.0);
    // The full duration holds even for a shorter way: leaving at 0.4 still takes 140 ms to reach
    // 0.
    animation->setDuration(durationMs);
    animation->setEasingCurve(hovered ? curves::easeOutCubic.easing() : curves::easeInCubic.easing());
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { apply(v.toDouble()); });
    connect(animation, &QAbstractAnimation::finished, this, [this, animation] {
        // Only the current run may clear the pointer, and it does so before apply, so that a
        // callback asking isAtRest() after a descent gets true.
        if (m_animation == animation) {
            m_animation = nullptr;
            animation->deleteLater();
            // Once more at the end: a view forgets a card whose lift is over.
            apply(m_value);
        }
    });
    m_animation = animation;
    animation->start();
}

void HoverLiftMotion::apply(double value)
{
    m_value = std::clamp(value, 0.0, 1.0);
    if (m_onValue)
        m_onValue(m_value);
}

void paintHoverLiftShadow(QPainter &painter, const QRectF &card, double radius, double value)
{
    if (value <= 0.0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF shadow = card.translated(0, HoverLiftMotion::shadowOffsetY);
    const int steps = 6;
    const double alpha = HoverLiftMotion::shadowAlpha / 255.0 * value;
    // The layers overlap and so darken towards the card: at value 1 the outermost grows 6 px at
    // alpha 0.004, the innermost 1 px at 0.026.
    for (int i = steps; i >= 1; --i) {
        const double grow = HoverLiftMotion::shadowBlur / 2.0 * i / steps;
        QColor c(0, 0, 0);
        c.setAlphaF(float(alpha * 2.0 / steps * (1.0 - double(i - 1) / steps)));
        painter.setBrush(c);
        painter.drawRoundedRect(shadow.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }
    painter.restore();
}

}  // namespace quoven
