/*
 * Evaluates a damped spring in closed form and offers it as timing curves, both directly and as
 * QEasingCurve objects. One curve is scaled to land exactly on 1; the settle curves return the raw
 * spring position. The easing functions reach their curves through shared static instances.
 */
#include "ui/SpringCurve.h"

#include <cmath>

namespace quoven {

double SpringDescription::position(double seconds) const
{
    // Valid only while damping² is below 4 * mass * stiffness: at equality w is 0 and r / w
    // divides by zero, and beyond it the root is NaN.
    const double r = -damping / (2 * mass);
    const double w = std::sqrt(4 * mass * stiffness - damping * damping) / (2 * mass);
    return 1 + std::exp(r * seconds) * (-std::cos(w * seconds) + (r / w) * std::sin(w * seconds));
}

SpringCurve::SpringCurve()
    : m_normaliser(m_spring.position(0.32))
{
}

double SpringCurve::transform(double t) const
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    return m_spring.position(0.32 * t) / m_normaliser;
}

SpringSettleCurve::SpringSettleCurve(SpringDescription spring, std::chrono::milliseconds duration)
    : m_spring(spring)
    , m_duration(duration)
{
}

double SpringSettleCurve::transform(double t) const
{
    // At t = 1 the result is only near 1: about 0.981 for rowSettleSpring() and 1.009 for
    // snappySettleSpring().
    return m_spring.position(t * double(m_duration.count()) / 1000.0);
}

const SpringCurve &springCurve()
{
    static const SpringCurve curve;
    return curve;
}

const SpringSettleCurve &rowSettleSpring()
{
    static const SpringSettleCurve curve(SpringDescription{1, 220, 26.69831455354439}, std::chrono::milliseconds(320));
    return curve;
}

const SpringSettleCurve &snappySettleSpring()
{
    static const SpringSettleCurve curve(SpringDescription{1, 380, 31.969485450973398}, std::chrono::milliseconds(320));
    return curve;
}

namespace {
// QEasingCurve takes a plain function pointer, which cannot carry a curve object, so each curve
// needs its own function.
qreal springEase(qreal t) { return springCurve().transform(t); }
qreal rowSettleEase(qreal t) { return rowSettleSpring().transform(t); }
qreal snappySettleEase(qreal t) { return snappySettleSpring().transform(t); }

QEasingCurve custom(QEasingCurve::EasingFunction fn)
{
    QEasingCurve curve;
    curve.setCustomType(fn);
    return curve;
}
}  // namespace

QEasingCurve SpringCurve::easing() { return custom(&springEase); }
QEasingCurve rowSettleEasing() { return custom(&rowSettleEase); }
QEasingCurve snappySettleEasing() { return custom(&snappySettleEase); }

}  // namespace quoven
