/*
 * Plays a staggered entrance from one shared timeline. An EntranceReveal owns the controller and
 * starts it on its first show; each StaggeredEntrance finds the nearest reveal among its
 * ancestors, listens to that controller and turns its value into an offset and opacity. An item
 * without a reveal is drawn in its final place.
 */
#include "ui/EntranceReveal.h"
#include "ui/Layout.h"

#include "ui/theme/Curves.h"
#include "ui/theme/Motion.h"
#include "ui/MotionController.h"
#include "ui/MotionEffect.h"
#include "ui/MotionScopes.h"

#include <QVBoxLayout>
#include <algorithm>

namespace quoven {

using namespace std::chrono_literals;

double staggerProgress(int index, double v)
{
    const int n = std::clamp(index, 0, 8);
    // Start and end as fractions of the 440 ms: index 2 runs from 60 to 260 ms, so at 160 ms t is
    // 0.5. Index 8 ends exactly at 1.0, which is why the index is clamped there.
    const double s = 30.0 * n / 440.0;
    const double e = s + 200.0 / 440.0;
    const double t = std::clamp((v - s) / (e - s), 0.0, 1.0);
    return curves::easeOutCubic.transform(t);
}

EntranceReveal::EntranceReveal(QWidget *child, bool slideOnly, QWidget *parent)
    : QWidget(parent)
    , m_controller(new MotionController(440ms, 0.0, this))
    , m_slideOnly(slideOnly)
{
    fillWithChild(this, child);
}

EntranceReveal *EntranceReveal::enclosing(const QWidget *widget)
{
    for (const QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *reveal = qobject_cast<const EntranceReveal *>(w))
            return const_cast<EntranceReveal *>(reveal);
    }
    return nullptr;
}

void EntranceReveal::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows, such as returning to a hidden page, do not replay the entrance.
    if (m_started)
        return;
    m_started = true;
    if (animationsDisabled() || isInDirectionalPageScope(this) || isInSkipEntranceScope(this)) {
        m_controller->setValue(1.0);
        return;
    }
    runAfterTwoFrames(this, [this] { m_controller->forward(0.0); });
}

StaggeredEntrance::StaggeredEntrance(int index, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
    fillWithChild(this, child);
}

void StaggeredEntrance::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    attach();
}

// Runs on each show, since the item may have been given another parent since the last one. The old
// controller is disconnected first, so only one timeline drives the item.
void StaggeredEntrance::attach()
{
    EntranceReveal *scope = EntranceReveal::enclosing(this);
    if (scope == m_scope) {
        apply();
        return;
    }
    if (m_scope)
        m_scope->controller()->disconnect(this);
    m_scope = scope;
    if (m_scope) {
        connect(m_scope->controller(), &MotionController::valueChanged, this, [this] { apply(); });
        connect(m_scope->controller(), &MotionController::completed, this, [this] { apply(); });
    }
    apply();
}

bool StaggeredEntrance::animating() const
{
    return m_scope && !m_scope->controller()->isCompleted() && !animationsDisabled();
}

double StaggeredEntrance::progress() const
{
    return animating() ? staggerProgress(m_index, m_scope->controller()->value()) : 1.0;
}

double StaggeredEntrance::shownOffset() const
{
    return (1.0 - progress()) * 8.0;
}

double StaggeredEntrance::shownOpacity() const
{
    // A slide-only reveal still moves its items but keeps them opaque throughout.
    if (!animating() || m_scope->isSlideOnly())
        return 1.0;
    return progress();
}

void StaggeredEntrance::apply()
{
    MotionEffect *effect = MotionEffect::of(this);
    effect->setTranslation(QPointF(0, shownOffset()));
    effect->setOpacity(shownOpacity());
}

}  // namespace quoven
