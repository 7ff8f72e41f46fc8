/*
 * Shakes a widget sideways when a watched value changes. ShakeOnChange and ErrorShake each wrap a
 * child and own a ShakeDriver; their setTrigger compares the stored value with the new one and
 * starts the driver. The driver runs a 300 ms controller whose values become horizontal offsets.
 */
#include "ui/Shake.h"

#include "ui/theme/Motion.h"
#include "ui/MotionController.h"
#include "ui/MotionEffect.h"

#include <QHBoxLayout>
#include <cmath>
#include <numbers>

namespace quoven {

using namespace std::chrono_literals;

// One and a half sine waves whose 6 px swing fades linearly to nothing: 5 at t = 1/6, -3 at 1/2, 1
// at 5/6 and 0 at the end.
double shakeOffset(double t)
{
    return std::sin(3 * std::numbers::pi * t) * 6 * (1 - t);
}

ShakeDriver::ShakeDriver(QWidget *target)
    : QObject(target)
    , m_target(target)
    , m_controller(new MotionController(300ms, 0.0, this))
{
    connect(m_controller, &MotionController::valueChanged, this, [this](double t) {
        MotionEffect::of(m_target)->setTranslation(QPointF(t >= 1.0 ? 0.0 : shakeOffset(t), 0));
    });
}

void ShakeDriver::shake()
{
    if (animationsDisabled())
        return;
    m_controller->forward(0.0);
}

bool shakeTriggered(const QVariant &previous, const QVariant &next)
{
    // An invalid next value means nothing to report, so clearing an error does not shake. The same
    // error shakes again only if it was cleared in between.
    return next.isValid() && next != previous;
}

namespace {
void wrap(QWidget *self, QWidget *child)
{
    auto *box = new QHBoxLayout(self);
    box->setContentsMargins(0, 0, 0, 0);
    if (child)
        box->addWidget(child);
}
}  // namespace

ShakeOnChange::ShakeOnChange(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_driver(new ShakeDriver(this))
{
    wrap(this, child);
}

void ShakeOnChange::setTrigger(const QVariant &trigger)
{
    const bool shake = shakeTriggered(m_trigger, trigger);
    m_trigger = trigger;
    if (shake)
        m_driver->shake();
}

ErrorShake::ErrorShake(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_driver(new ShakeDriver(this))
{
    wrap(this, child);
}

void ErrorShake::setTrigger(const std::optional<QString> &errorText)
{
    // No text becomes an invalid QVariant, while an empty string stays valid and so still counts
    // as an error.
    const QVariant before = m_trigger ? QVariant(*m_trigger) : QVariant();
    const QVariant after = errorText ? QVariant(*errorText) : QVariant();
    m_trigger = errorText;
    if (shakeTriggered(before, after))
        m_driver->shake();
}

}  // namespace quoven
