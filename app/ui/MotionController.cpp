/*
 * Drives a value to 1 with a Qt animation and signals its changes, the start and end of a run, and
 * completion. forward ends an earlier run first; when no time or distance is left, it goes
 * straight to 1 and emits completed without announcing a start. stop and setValue do not emit
 * completed.
 */
#include "ui/MotionController.h"

#include "ui/theme/Motion.h"

#include <QVariantAnimation>

namespace quoven {

MotionController::MotionController(std::chrono::milliseconds duration, double initialValue, QObject *parent)
    : QObject(parent)
    , m_duration(duration)
    , m_value(initialValue)
{
}

MotionController::~MotionController()
{
    // Stopped directly, because stop() would emit runningChanged from an object being destroyed.
    if (m_animation)
        m_animation->stop();
}

bool MotionController::isRunning() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void MotionController::forward(double from)
{
    stop();
    const int ms = motionMs(m_duration);
    if (ms <= 0 || from >= 1.0) {
        apply(1.0);
        Q_EMIT completed();
        return;
    }
    apply(from);
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(from);
    animation->setEndValue(1.0);
    // A partial run takes its share of the time: 400 ms from 0.25 lasts 300 ms.
    animation->setDuration(int(ms * (1.0 - from)));
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { apply(v.toDouble()); });
    connect(animation, &QVariantAnimation::finished, this, [this] {
        apply(1.0);
        Q_EMIT runningChanged(false);
        Q_EMIT completed();
    });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    Q_EMIT runningChanged(true);
}

void MotionController::setValue(double value)
{
    stop();
    apply(value);
}

void MotionController::stop()
{
    if (!m_animation)
        return;
    const bool wasRunning = isRunning();
    QVariantAnimation *animation = m_animation;
    // Cleared and disconnected before it stops, so the old run can no longer change the value or
    // report completion.
    m_animation = nullptr;
    animation->disconnect(this);
    animation->stop();
    if (wasRunning)
        Q_EMIT runningChanged(false);
}

void MotionController::apply(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged(value);
}

}  // namespace quoven
