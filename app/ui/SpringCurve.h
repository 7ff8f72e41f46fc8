#pragma once

#include <QEasingCurve>
#include <chrono>

namespace quoven {

// An underdamped spring (mass m, stiffness k, damping c) moving from 0 to 1
// with zero start velocity: its position at `seconds`.
struct SpringDescription
{
    double mass = 1;
    double stiffness = 380;
    double damping = 31.969485450973398;  // ratio 0.82

    double position(double seconds) const;
};

// The app's spring timing curve: the snappy spring over 0.32 s, normalised
// so it ends exactly at 1 (it overshoots slightly on the way).
class SpringCurve
{
public:
    SpringCurve();
    double transform(double t) const;
    const SpringDescription &spring() const { return m_spring; }
    // For Qt's animation classes.
    static QEasingCurve easing();

private:
    SpringDescription m_spring;
    double m_normaliser;
};

// A spring run over a fixed duration, not normalised.
class SpringSettleCurve
{
public:
    SpringSettleCurve(SpringDescription spring, std::chrono::milliseconds duration);
    double transform(double t) const;
    std::chrono::milliseconds duration() const { return m_duration; }

private:
    SpringDescription m_spring;
    std::chrono::milliseconds m_duration;
};

// The one instance of each, created on first use.
const SpringCurve &springCurve();
// The settle-in offset of new list rows: stiffness 220, ratio 0.9, 320 ms.
const SpringSettleCurve &rowSettleSpring();
// The other settle-in motion and page transitions: stiffness 380, ratio 0.82.
const SpringSettleCurve &snappySettleSpring();
QEasingCurve rowSettleEasing();
QEasingCurve snappySettleEasing();

}  // namespace quoven
