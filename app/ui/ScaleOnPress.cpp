/*
 * Wraps one child and eases the scale it is drawn at as its owner reports presses and releases.
 * setPressed starts an animation from the scale reached so far; each tick stores the new scale and
 * passes it to this widget's MotionEffect.
 */
#include "ui/ScaleOnPress.h"

#include "ui/theme/Curves.h"
#include "ui/theme/Motion.h"
#include "ui/MotionEffect.h"
#include "ui/PressScaleButton.h"

#include <QHBoxLayout>
#include <QVariantAnimation>

namespace quoven {

ScaleOnPress::ScaleOnPress(QWidget *child, QWidget *parent)
    : QWidget(parent)
{
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    setChild(child);
}

void ScaleOnPress::setChild(QWidget *child)
{
    // An item taken from the layout belongs to the caller, hence the delete. The old widget goes
    // by deleteLater, so it can be replaced from within its own event handler. A null child leaves
    // the wrapper empty.
    auto *box = static_cast<QHBoxLayout *>(layout());
    while (QLayoutItem *item = box->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (child)
        box->addWidget(child);
}

bool ScaleOnPress::isActive() const
{
    return !PressScaleButton::enclosing(parentWidget()) && !animationsDisabled();
}

double ScaleOnPress::targetScale() const
{
    return (m_pressed && isActive()) ? 0.97 : 1.0;
}

void ScaleOnPress::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    if (!isActive())
        return;
    if (m_animation)
        m_animation->stop();
    auto *animation = new QVariantAnimation(this);
    // Starting from m_scale avoids a jump: a release at 0.98 on the way down grows back from 0.98.
    animation->setStartValue(m_scale);
    animation->setEndValue(targetScale());
    animation->setDuration(140);
    animation->setEasingCurve(pressed ? curves::easeOutCubic.easing() : curves::easeInCubic.easing());
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_scale = v.toDouble();
        MotionEffect::of(this)->setScale(m_scale);
    });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace quoven
