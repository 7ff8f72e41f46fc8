/*
 * Describes and plays the animation with which a page enters. transitionSpecFor turns a kind, a
 * direction and a reverse flag into plain numbers; playPageTransition applies them to a widget
 * through one linear 0 to 1 animation. Opacity and movement are each shaped by their own curve
 * from that shared progress value.
 */
#include "core/router/PageTransition.h"

#include "core/theme/Motion.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <cmath>

namespace quoven {

namespace {

using namespace std::chrono_literals;

constexpr auto kPageDuration = 220ms;
constexpr auto kScaleDuration = 320ms;
constexpr double kScaleFrom = 0.92;
constexpr int kSlideDistance = 30;

// y of the cubic Bézier through (0,0), (x1,y1), (x2,y2), (1,1) at x = t.
double cubicBezier(double x1, double y1, double x2, double y2, double t)
{
    if (t <= 0.0)
        return 0.0;
    if (t >= 1.0)
        return 1.0;
    auto coord = [](double a, double b, double s) {
        // Bernstein form with the end points 0 and 1 filled in, so only the two middle control
        // values are passed.
        const double u = 1.0 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    double lo = 0.0;
    double hi = 1.0;
    double s = t;
    // Bisection for the parameter s whose x equals t. It relies on x rising with s, which holds
    // while x1 and x2 lie within 0 to 1, as in both callers. Sixty halvings exhaust the precision
    // of a double.
    for (int i = 0; i < 60; ++i) {
        s = (lo + hi) / 2;
        if (coord(x1, x2, s) < t)
            lo = s;
        else
            hi = s;
    }
    return coord(y1, y2, s);
}

}  // namespace

std::chrono::milliseconds reverseDurationOf(std::chrono::milliseconds duration)
{
    // Going back is quicker: 220 ms becomes 143 ms and 320 ms becomes 208 ms.
    return std::chrono::milliseconds(std::llround(double(duration.count()) * 0.65));
}

double pageFadeCurve(double t)
{
    // The fade is finished at 40% of the progress, which is 88 ms of a 220 ms transition; the
    // clamp holds it at 1 afterwards.
    return cubicBezier(0.0, 0.0, 0.58, 1.0, std::clamp(t / 0.4, 0.0, 1.0));
}

double easeOutCubic(double t)
{
    return cubicBezier(0.215, 0.61, 0.355, 1.0, t);
}

PageTransitionSpec transitionSpecFor(PageTransition kind, bool reverse, const NavDirectionExtra *direction)
{
    PageTransitionSpec spec;
    spec.kind = kind;
    const auto base = kind == PageTransition::scale ? kScaleDuration : kPageDuration;
    spec.duration = motionDuration(reverse ? reverseDurationOf(base) : base);
    if (kind == PageTransition::scale)
        spec.scaleFrom = kScaleFrom;
    // A target further on starts 30 pixels to the right, an earlier one 30 pixels to the left.
    if (kind == PageTransition::directional && direction)
        spec.slideFrom = direction->targetIsAfter ? kSlideDistance : -kSlideDistance;
    // Without a direction there is no side to slide from, so the page only fades.
    if (kind == PageTransition::directional && !direction)
        spec.kind = PageTransition::fade;
    return spec;
}

void playPageTransition(QWidget *page, const PageTransitionSpec &spec)
{
    // A zero duration means no animation: the page stays as it is, fully visible and in place.
    if (!page || spec.duration.count() <= 0)
        return;
    auto *effect = new QGraphicsOpacityEffect(page);
    effect->setOpacity(0.0);
    page->setGraphicsEffect(effect);
    // The resting geometry is noted before anything moves; every frame is computed from it, so
    // rounding does not add up.
    const QRect target = page->geometry();
    auto *animation = new QVariantAnimation(page);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(int(spec.duration.count()));
    QPointer<QWidget> guard(page);
    QObject::connect(animation, &QVariantAnimation::valueChanged, page, [guard, effect, spec, target](const QVariant &v) {
        if (!guard)
            return;
        const double t = v.toDouble();
        effect->setOpacity(pageFadeCurve(t));
        const double moved = easeOutCubic(t);
        if (spec.slideFrom != 0)
            guard->move(target.topLeft() + QPoint(int(std::lround(spec.slideFrom * (1.0 - moved))), 0));
        if (spec.scaleFrom < 1.0) {
            // Runs from 0.92 to 1; halfway through the movement it is 0.96. Recentring makes the
            // page grow from its middle.
            const double scale = spec.scaleFrom + (1.0 - spec.scaleFrom) * moved;
            const QSize size(int(target.width() * scale), int(target.height() * scale));
            QRect r(QPoint(0, 0), size);
            r.moveCenter(target.center());
            guard->setGeometry(r);
        }
    });
    QObject::connect(animation, &QVariantAnimation::finished, page, [guard, target] {
        if (!guard)
            return;
        // Removing the effect also deletes it, and the exact geometry is restored.
        guard->setGraphicsEffect(nullptr);
        guard->setGeometry(target);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace quoven
