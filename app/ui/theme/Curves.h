#pragma once

#include <QEasingCurve>

namespace quoven::curves {

// A CSS-style cubic Bézier timing curve through (0,0), (x1,y1), (x2,y2), (1,1).
struct CubicCurve
{
    double x1, y1, x2, y2;

    // The curve's y at x = t (t clamped to 0..1).
    double transform(double t) const;
    // The same curve for Qt's animation classes.
    QEasingCurve easing() const;
};

inline constexpr CubicCurve easeOutCubic{0.215, 0.61, 0.355, 1.0};
inline constexpr CubicCurve easeInCubic{0.55, 0.055, 0.675, 0.19};
// The control set's standard ease-in-out of the theme's animation steps.
inline constexpr CubicCurve easeInOut{0.42, 0.0, 0.58, 1.0};

// The page opacity curve: ease-out (0, 0, 0.58, 1) over the first 40 % of
// the run, fully visible after that.
double pageFade(double t);

}  // namespace quoven::curves
