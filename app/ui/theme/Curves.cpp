#include "ui/theme/Curves.h"

#include <QPointF>

#include <algorithm>

namespace quoven::curves {

double CubicCurve::transform(double t) const
{
    if (t <= 0.0)
        return 0.0;
    if (t >= 1.0)
        return 1.0;
    auto coord = [](double a, double b, double s) {
        const double u = 1.0 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    // x(s) is monotonic for control x values inside 0..1, so a bisection on s
    // finds the parameter of x = t to well below a pixel's worth of error.
    double lo = 0.0;
    double hi = 1.0;
    double s = t;
    for (int i = 0; i < 50; ++i) {
        s = (lo + hi) / 2;
        if (coord(x1, x2, s) < t)
            lo = s;
        else
            hi = s;
    }
    return coord(y1, y2, s);
}

QEasingCurve CubicCurve::easing() const
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1.0, 1.0));
    return curve;
}

double pageFade(double t)
{
    return CubicCurve{0.0, 0.0, 0.58, 1.0}.transform(std::clamp(t / 0.4, 0.0, 1.0));
}

}  // namespace quoven::curves
