/*
 * Turns mouse, hover, focus and key events into a set of interaction states and a scale. Event
 * handlers change private flags, and statesMayHaveChanged() compares the result of states() with
 * the last reported value, so repaint and signal come on a real difference. The shrink takes its
 * own path through setScaled() and animateScale() to MotionEffect, which lets it outlast the
 * pressed state during a drag. Having an action is what enables the control, so setOnPressed()
 * also resets flags, focus policy and cursor. An accessibility interface reads the same button
 * live.
 */
#include "ui/PressScaleButton.h"

#include "ui/theme/Curves.h"
#include "ui/theme/Motion.h"
#include "core/time/Clock.h"
#include "ui/MotionEffect.h"
#include "ui/SpringCurve.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariantAnimation>

namespace quoven {

namespace {

using namespace std::chrono_literals;

// How long the pressed state lingers once a tap is released or a key action has returned; a quick
// tap would otherwise barely show.
constexpr auto kTapReleaseDelay = 100ms;
constexpr auto kKeyReleaseDelay = 167ms;
constexpr int kShrinkMs = 140;
constexpr int kSpringBackMs = 320;

class PressScaleAccessible final : public QAccessibleWidget
{
public:
    // The role is handed over once, at construction, so an accessibleRole() answer that changes
    // later is not picked up here.
    explicit PressScaleAccessible(PressScaleButton *button)
        : QAccessibleWidget(button, QAccessible::Role(button->accessibleRole()))
    {
    }

    PressScaleButton *button() const { return static_cast<PressScaleButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && !button()->semanticLabel().isEmpty())
            return button()->semanticLabel();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.disabled = !button()->isPressEnabled();
        s.focusable = button()->isPressEnabled();
        // Raw focus, unlike states(), which also asks for m_focusVisible: assistive technology is
        // told of focus that is not drawn.
        s.focused = button()->hasFocus();
        s.pressed = button()->states().testFlag(InteractionState::pressed);
        // An empty optional means the control has no check state; a contained false still makes it
        // checkable, just unchecked.
        if (const auto checked = button()->accessibleChecked()) {
            s.checkable = true;
            s.checked = *checked;
        }
        return s;
    }

    QStringList actionNames() const override
    {
        return button()->isPressEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &name) override
    {
        // Runs through pressAndRun(), so an assistive press gives the same pressed feedback as
        // Enter.
        if (name == pressAction() && button()->isPressEnabled())
            button()->pressAndRun();
        else
            QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

QAccessibleInterface *accessibleFactory(const QString &, QObject *object)
{
    // The cast ignores the class name passed in, so subclasses get this interface too; nullptr
    // lets Qt try other factories.
    if (auto *button = qobject_cast<PressScaleButton *>(object))
        return new PressScaleAccessible(button);
    return nullptr;
}

}  // namespace

PressScaleButton::PressScaleButton(QWidget *parent)
    : QWidget(parent)
{
    // A function-local static, so the factory is installed with the first button and skipped by
    // later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&accessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Focusable by keyboard, never by a click and never autofocused.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, true);
    // Without an action yet this is {disabled}, so the first setOnPressed() with an action is
    // reported as a change.
    m_lastStates = states();
    // A focused control that hides hands focus to the next one with the Tab
    // reason though no key was pressed (a bar rebuilt for a narrower window,
    // a face replaced): taken that way, focus is not shown. The old widget
    // is already hidden when the change is told, after the focus-in.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (now != this || !old || old->isVisible() || !m_focusVisible)
            return;
        m_focusVisible = false;
        statesMayHaveChanged();
    });
}

PressScaleButton::~PressScaleButton()
{
    // The animation's callbacks write m_scale, so it is stopped while the members still exist. The
    // pointer is null once a finished animation has been deleted.
    if (m_scaleAnimation)
        m_scaleAnimation->stop();
}

void PressScaleButton::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    const bool enabled = bool(m_onPressed);
    // The flags are cleared directly, not through their setters, so losing the action is reported
    // as one change to {disabled} instead of a series.
    if (!enabled) {
        m_hovered = false;
        m_pressed = false;
        m_tapAlive = false;
        setScaled(false);
    }
    // Disabled by having no action, not through QWidget::setEnabled: the
    // children of a composite button keep their own behaviour.
    setFocusPolicy(enabled ? Qt::TabFocus : Qt::NoFocus);
    // Losing focus may already report {disabled} through focusOutEvent(); the call at the end then
    // finds no difference.
    if (!enabled && hasFocus())
        clearFocus();
    if (m_clickCursor && enabled)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    // A pointer already resting on the button sends no new enter event, so hover is read afresh.
    if (enabled)
        m_hovered = underMouse();
    statesMayHaveChanged();
}

void PressScaleButton::setClickCursor(bool on)
{
    m_clickCursor = on;
    if (on && isPressEnabled())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void PressScaleButton::setSemanticLabel(const QString &label)
{
    m_semanticLabel = label;
    setAccessibleName(label);
}

// disabled stands alone and also covers QWidget::setEnabled(false); the flags are not consulted
// then.
InteractionStates PressScaleButton::states() const
{
    if (!isPressEnabled() || !isEnabled())
        return InteractionState::disabled;
    InteractionStates s;
    if (m_pressed)
        s |= InteractionState::pressed;
    if (m_hovered)
        s |= InteractionState::hovered;
    if (hasFocus() && m_focusVisible)
        s |= InteractionState::focused;
    return s;
}

double PressScaleButton::currentScale() const
{
    return m_scale;
}

double PressScaleButton::targetScale() const
{
    return (m_scaled && isPressEnabled()) ? m_pressedScale : 1.0;
}

// Takes over content as a child and drops the previous one with deleteLater(), so a child may be
// replaced from its own handler. Do not pass the widget already inside, as it is about to be
// deleted. A layout of another kind must not be present, since a widget holds one layout.
void PressScaleButton::setContent(QWidget *content, const QMargins &margins)
{
    auto *box = qobject_cast<QHBoxLayout *>(layout());
    if (!box) {
        box = new QHBoxLayout(this);
        box->setSpacing(0);
    }
    box->setContentsMargins(margins);
    while (QLayoutItem *item = box->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (content)
        box->addWidget(content);
}

PressScaleButton *PressScaleButton::enclosing(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *button = qobject_cast<const PressScaleButton *>(w))
            return const_cast<PressScaleButton *>(button);
    }
    return nullptr;
}

// PressScaleAccessible casts this back, so an override must return a QAccessible::Role value.
int PressScaleButton::accessibleRole() const
{
    return QAccessible::Button;
}

void PressScaleButton::pressAndRun()
{
    if (!m_onPressed)
        return;
    setPressed(true);
    // The action may delete the button; the release below checks for that.
    QPointer<PressScaleButton> guard(this);
    // A copy, because the action may call setOnPressed() or delete the button, which would destroy
    // the function while it runs.
    auto action = m_onPressed;
    action();
    if (!guard)
        return;
    // Counted from the return of the action, so pressed also covers the time the action itself
    // takes.
    appClock().singleShot(kKeyReleaseDelay, this, [this] { setPressed(false); });
}

void PressScaleButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // Hover is not recorded while disabled; setOnPressed() catches up when an action arrives.
    if (isPressEnabled())
        setHovered(true);
}

void PressScaleButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void PressScaleButton::mousePressEvent(QMouseEvent *event)
{
    // The whole area takes the hit, also while disabled: nothing beneath a
    // button reacts to a click on it.
    event->accept();
    if (event->button() != Qt::LeftButton || !isPressEnabled())
        return;
    // Marks a press that can still become a tap; a drag, the release or the loss of the action
    // ends it.
    m_tapAlive = true;
    m_pressPos = event->position().toPoint();
    setPressed(true);
    setScaled(true);
}

void PressScaleButton::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!isPressEnabled())
        return;
    // With a drag distance of 10, a move by (6, 4) has length 10 and stays a tap, while (6, 5)
    // ends it. Moving back does not revive it.
    if (m_tapAlive && (event->position().toPoint() - m_pressPos).manhattanLength() > QApplication::startDragDistance()) {
        // A drag is not a tap: the press ends at once, the shrink holds
        // until the pointer is released.
        m_tapAlive = false;
        setPressed(false);
    }
}

void PressScaleButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || (!isPressEnabled() && !m_tapAlive))
        return;
    // Comes before the tap checks, because after a drag the tap is dead but the shrink is still
    // held.
    setScaled(false);
    const bool tapped = m_tapAlive && rect().contains(event->position().toPoint());
    const bool wasAlive = m_tapAlive;
    m_tapAlive = false;
    if (!wasAlive)
        return;
    // Released outside the button: pressed drops at once and the action does not run.
    if (!tapped) {
        setPressed(false);
        return;
    }
    if (!isPressEnabled())
        return;
    // Scheduled before the action, since the action may delete the button; nothing touches a
    // member after it, so no guard is needed.
    appClock().singleShot(kTapReleaseDelay, this, [this] { setPressed(false); });
    auto action = m_onPressed;
    action();
}

void PressScaleButton::keyPressEvent(QKeyEvent *event)
{
    // Any key reaching the button reveals focus that was hidden, for instance after window
    // activation.
    if (!m_focusVisible) {
        m_focusVisible = true;
        statesMayHaveChanged();
    }
    const int key = event->key();
    if (isPressEnabled() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        // A held key runs the action once; its repeats are still accepted so that they do not
        // travel on to the parent.
        if (!event->isAutoRepeat())
            pressAndRun();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PressScaleButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Focus is shown for keyboard navigation (and focus set by the app), not
    // when a window's activation or a popup hands it over.
    const Qt::FocusReason reason = event->reason();
    m_focusVisible = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                     || reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
    statesMayHaveChanged();
}

void PressScaleButton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    statesMayHaveChanged();
}

void PressScaleButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        statesMayHaveChanged();
}

void PressScaleButton::setHovered(bool on)
{
    if (m_hovered == on)
        return;
    m_hovered = on;
    statesMayHaveChanged();
}

void PressScaleButton::setPressed(bool on)
{
    // Only switching on needs an action; a delayed release may always clear the flag.
    if (on && !isPressEnabled())
        return;
    if (m_pressed == on)
        return;
    m_pressed = on;
    statesMayHaveChanged();
}

void PressScaleButton::setScaled(bool on)
{
    // With reduced motion the content never scales: no shrink at all.
    if (on && (animationsDisabled() || !isPressEnabled()))
        return;
    if (m_scaled == on)
        return;
    m_scaled = on;
    animateScale();
}

void PressScaleButton::statesMayHaveChanged()
{
    const InteractionStates now = states();
    if (now == m_lastStates)
        return;
    // Stored before the signal, so a slot that changes the button again is compared with the
    // current value.
    m_lastStates = now;
    update();
    Q_EMIT statesChanged(now);
}

void PressScaleButton::animateScale()
{
    const double target = targetScale();
    // Stopping in mid-run does not emit finished, so the old target is not applied. The pointer is
    // cleared by hand because deletion happens later.
    if (m_scaleAnimation) {
        m_scaleAnimation->stop();
        m_scaleAnimation = nullptr;
    }
    if (animationsDisabled()) {
        m_scale = 1.0;
        MotionEffect::of(this)->setScale(1.0);
        return;
    }
    // A new target starts from the current scale, so a release in the middle
    // of the shrink springs back from where it is.
    auto *animation = new QVariantAnimation(this);
    // A release at 0.985 runs from 0.985 to 1.0 over 320 ms, without a jump to 0.97 first.
    animation->setStartValue(m_scale);
    animation->setEndValue(target);
    const bool shrinking = target < 1.0;
    animation->setDuration(shrinking ? kShrinkMs : kSpringBackMs);
    animation->setEasingCurve(shrinking ? curves::easeOutCubic.easing() : SpringCurve::easing());
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_scale = v.toDouble();
        MotionEffect::of(this)->setScale(m_scale);
    });
    // Writes the exact target, so the resting scale does not depend on the curve's last value.
    connect(animation, &QVariantAnimation::finished, this, [this, target] {
        m_scale = target;
        MotionEffect::of(this)->setScale(target);
    });
    m_scaleAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace quoven
