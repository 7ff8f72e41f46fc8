/*
 * Swaps one child for another with a cross-fade driven by two controllers, one for each direction.
 * setChild() compares keys, moves the current child to the outgoing slot and starts both
 * timelines; their value signals then set opacity and offset on the children. The switcher owns
 * its children and deletes the old one when its fade ends. At most two exist in the stack at once.
 */
#include "ui/FadeSwitcher.h"

#include "ui/theme/Curves.h"
#include "ui/theme/Motion.h"
#include "ui/MotionController.h"
#include "ui/MotionEffect.h"

#include <QResizeEvent>
#include <cmath>

namespace quoven {

using namespace std::chrono_literals;

namespace {
std::chrono::milliseconds reverseOf(std::chrono::milliseconds d)
{
    // Rounded to whole milliseconds: 220 gives 143 and 180 gives 117.
    return std::chrono::milliseconds(std::llround(double(d.count()) * 0.65));
}
}  // namespace

FadeSwitcher::FadeSwitcher(std::chrono::milliseconds forward, double risePx, QWidget *parent)
    : QWidget(parent)
    , m_forward(forward)
    , m_rise(risePx)
    , m_in(new MotionController(forward, 1.0, this))
    , m_out(new MotionController(reverseOf(forward), 1.0, this))
{
    connect(m_in, &MotionController::valueChanged, this, [this](double t) { applyIncoming(t); });
    // The outgoing child runs its own animation backwards: a = 1 - t.
    connect(m_out, &MotionController::valueChanged, this, [this](double t) { applyOutgoing(1.0 - t); });
    // deleteLater() because this runs inside the controller's own signal; clearing the pointer at
    // once takes the child out of the size hint.
    connect(m_out, &MotionController::completed, this, [this] {
        if (m_outgoing) {
            m_outgoing->deleteLater();
            m_outgoing = nullptr;
        }
    });
}

void FadeSwitcher::setChild(const QString &key, QWidget *child)
{
    // Under an unchanged key a different widget replaces the shown one without a new fade. It
    // takes over at the timeline's current value, so a running fade goes on from there. A null
    // child leaves the shown one in place.
    if (m_hasKey && key == m_key) {
        if (child && child != m_child) {
            delete m_child;
            m_child = child;
            place(child);
            applyIncoming(m_in->value());
        }
        return;
    }
    const bool first = !m_hasKey;
    m_hasKey = true;
    m_key = key;
    // A switch during a running one drops the child that was still fading out; the one fading in
    // becomes the outgoing child.
    if (m_outgoing)
        delete m_outgoing;
    m_outgoing = first ? nullptr : m_child.data();
    m_child = child;
    if (child)
        place(child);
    // The first child has nothing to fade from, so it appears at once, as every child does with
    // animations disabled.
    if (first || animationsDisabled()) {
        if (m_outgoing) {
            delete m_outgoing;
            m_outgoing = nullptr;
        }
        m_in->setValue(1.0);
        applyIncoming(1.0);
        updateGeometry();
        return;
    }
    // The fading child can no longer be clicked.
    if (m_outgoing)
        m_outgoing->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Hides the new child before the timeline's first tick, so it does not flash at full strength.
    applyIncoming(0.0);
    m_in->forward(0.0);
    m_out->forward(0.0);
    updateGeometry();
}

void FadeSwitcher::place(QWidget *child)
{
    child->setParent(this);
    // Keeps its preferred height and centres it: a 24 px hint in a 40 px stack sits at y = 8. The
    // width is cut to the stack's.
    const QSize hint = child->sizeHint();
    // Centre-left in the stack.
    child->setGeometry(0, (height() - hint.height()) / 2, std::min(width(), hint.width()), hint.height());
    child->show();
    child->raise();
}

void FadeSwitcher::applyIncoming(double t)
{
    if (!m_child)
        return;
    const double a = curves::easeOutCubic.transform(t);
    MotionEffect *effect = MotionEffect::of(m_child);
    effect->setOpacity(t >= 1.0 ? 1.0 : a);
    effect->setTranslation(QPointF(0, t >= 1.0 ? 0.0 : (1.0 - a) * m_rise));
}

// `a` falls from 1 to 0, so the old child sinks by the rise distance as it fades.
void FadeSwitcher::applyOutgoing(double a)
{
    if (!m_outgoing)
        return;
    const double shown = curves::easeInCubic.transform(a);
    MotionEffect *effect = MotionEffect::of(m_outgoing);
    effect->setOpacity(shown);
    effect->setTranslation(QPointF(0, (1.0 - shown) * m_rise));
}

QSize FadeSwitcher::sizeHint() const
{
    QSize s = m_child ? m_child->sizeHint() : QSize();
    // Room for the larger of the two while both are shown.
    if (m_outgoing)
        s = s.expandedTo(m_outgoing->sizeHint());
    return s;
}

QSize FadeSwitcher::minimumSizeHint() const
{
    return sizeHint();
}

void FadeSwitcher::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (QWidget *w : {m_child.data(), m_outgoing.data()}) {
        if (!w)
            continue;
        const QSize hint = w->sizeHint();
        w->setGeometry(0, (height() - hint.height()) / 2, std::min(width(), hint.width()), hint.height());
    }
}

KeyedFadeSwitcher::KeyedFadeSwitcher(QWidget *parent)
    : FadeSwitcher(220ms, 0.0, parent)
{
}

StatusChipSwitcher::StatusChipSwitcher(QWidget *parent)
    : FadeSwitcher(180ms, 6.0, parent)
{
}

}  // namespace quoven
