#include "ui/router/PageTransition.h"

#include "ui/router/PageFadeEffect.h"
#include "ui/theme/Curves.h"
#include "ui/theme/Motion.h"

#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <cmath>
#include <memory>

namespace quoven {

namespace {

using namespace std::chrono_literals;

constexpr auto kPageDuration = 220ms;
constexpr auto kScaleDuration = 320ms;
constexpr double kScaleFrom = 0.92;
constexpr int kSlideDistance = 30;

}  // namespace

std::chrono::milliseconds reverseDurationOf(std::chrono::milliseconds duration)
{
    return std::chrono::milliseconds(std::llround(double(duration.count()) * 0.65));
}

double pageFadeCurve(double t)
{
    return curves::pageFade(t);
}

double easeOutCubic(double t)
{
    return curves::easeOutCubic.transform(t);
}

PageTransitionSpec transitionSpecFor(PageTransition kind, bool reverse, const NavDirectionExtra *direction)
{
    PageTransitionSpec spec;
    spec.kind = kind;
    const auto base = kind == PageTransition::scale ? kScaleDuration : kPageDuration;
    spec.duration = motionDuration(reverse ? reverseDurationOf(base) : base);
    if (kind == PageTransition::scale)
        spec.scaleFrom = kScaleFrom;
    if (kind == PageTransition::directional && direction)
        spec.slideFrom = direction->targetIsAfter ? kSlideDistance : -kSlideDistance;
    if (kind == PageTransition::directional && !direction)
        spec.kind = PageTransition::fade;
    return spec;
}

namespace {

// Where the page stands while it moves in. The holder's layout may place the
// page anew during the run (the header's room settling once the page is in,
// a strip opening above it): a geometry the run did not set is that new
// place, and the run moves on from there instead of from where it began.
struct TransitionPlace
{
    QRect target;
    QRect applied;

    void followLayout(const QWidget &page)
    {
        if (page.geometry() != applied)
            target = page.geometry();
    }
};

// The holder lays the page out once more, so the page ends where the layout
// wants it now, not where it stood when the run began.
void layOutAgain(QWidget &page)
{
    QWidget *holder = page.parentWidget();
    if (QLayout *layout = holder ? holder->layout() : nullptr) {
        layout->invalidate();
        layout->activate();
    }
}

}  // namespace

void playPageTransition(QWidget *page, const PageTransitionSpec &spec)
{
    if (!page || spec.duration.count() <= 0)
        return;
    // A page just put in its holder may not be laid out yet.
    if (QWidget *holder = page->parentWidget(); holder && holder->layout())
        holder->layout()->activate();
    auto *effect = new PageFadeEffect(page);
    effect->setOpacity(0.0);
    page->setGraphicsEffect(effect);
    auto place = std::make_shared<TransitionPlace>();
    place->target = page->geometry();
    place->applied = place->target;
    auto *animation = new QVariantAnimation(page);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(int(spec.duration.count()));
    QPointer<QWidget> guard(page);
    QPointer<QGraphicsOpacityEffect> fade(effect);
    QObject::connect(animation, &QVariantAnimation::valueChanged, page, [guard, fade, spec, place](const QVariant &v) {
        if (!guard)
            return;
        const double t = v.toDouble();
        // The fade ends before the move does. A fully opaque effect draws
        // the page straight into the window, and Qt then fails to begin a
        // painter for every effect inside the page (a list entrance, a
        // skeleton's fade-in), leaving those parts unpainted: the effect
        // goes as soon as the page is opaque.
        if (fade) {
            const double opacity = pageFadeCurve(t);
            if (opacity >= 1.0)
                guard->setGraphicsEffect(nullptr);
            else
                fade->setOpacity(opacity);
        }
        if (spec.slideFrom == 0 && spec.scaleFrom >= 1.0)
            return;
        place->followLayout(*guard);
        const QRect target = place->target;
        const double moved = easeOutCubic(t);
        QRect r = target;
        if (spec.slideFrom != 0)
            r.moveTopLeft(target.topLeft() + QPoint(int(std::lround(spec.slideFrom * (1.0 - moved))), 0));
        if (spec.scaleFrom < 1.0) {
            const double scale = spec.scaleFrom + (1.0 - spec.scaleFrom) * moved;
            const QSize size(int(target.width() * scale), int(target.height() * scale));
            r = QRect(QPoint(0, 0), size);
            r.moveCenter(target.center());
        }
        guard->setGeometry(r);
        place->applied = guard->geometry();
    });
    QObject::connect(animation, &QVariantAnimation::finished, page, [guard, fade, place] {
        if (!guard)
            return;
        if (fade)
            guard->setGraphicsEffect(nullptr);
        place->followLayout(*guard);
        guard->setGeometry(place->target);
        layOutAgain(*guard);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace quoven
