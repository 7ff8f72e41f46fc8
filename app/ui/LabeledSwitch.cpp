/*
 * Paints a two-state toggle by hand and slides its knob between the ends. A press flips m_value,
 * starts the slide and only then tells the owner, who can call setValue to take the flip back. The
 * track colour follows m_value at once, while m_knob trails behind and places the knob, so each
 * animation step just stores a position and asks for a repaint.
 */
#include "ui/LabeledSwitch.h"

#include "ui/PaintedControls.h"
#include "ui/SpringCurve.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/Motion.h"
#include "ui/theme/Palette.h"

#include <QAccessible>
#include <QPainter>
#include <QVariantAnimation>

namespace quoven {

LabeledSwitch::LabeledSwitch(bool value, std::function<void(bool)> onChanged, const QString &label, QWidget *parent)
    : PressScaleButton(parent)
    , m_value(value)
    , m_knob(value ? 1.0 : 0.0)
{
    setSemanticLabel(label);
    setPressedScale(1.0);
    setFixedSize(sizeHint());
    if (onChanged) {
        setOnPressed([this, onChanged = std::move(onChanged)] {
            const bool next = !m_value;
            setValue(next);
            onChanged(next);
        });
    }
    // The track colour depends on the interaction states, so a change of state needs a repaint
    // even when the value stays.
    connect(this, &PressScaleButton::statesChanged, this, qOverload<>(&QWidget::update));
}

void LabeledSwitch::setValue(bool value)
{
    if (m_value == value)
        return;
    m_value = value;
    moveKnob();
}

void LabeledSwitch::moveKnob()
{
    if (m_animation)
        m_animation->stop();
    const auto duration = motionDuration(std::chrono::milliseconds(320));
    const double target = m_value ? 1.0 : 0.0;
    if (duration.count() == 0) {
        m_knob = target;
        update();
        return;
    }
    auto *animation = new QVariantAnimation(this);
    // Starts where the knob is now, so a flip back in mid-slide, say at 0.4, turns round there
    // instead of jumping to an end.
    animation->setStartValue(m_knob);
    animation->setEndValue(target);
    animation->setDuration(int(duration.count()));
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_knob = v.toDouble();
        update();
    });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QColor switchTrackColour(bool on, InteractionStates states)
{
    if (!on)
        return states.testFlag(InteractionState::hovered) ? QColor(0xD3, 0xDD, 0xDA) : palette::border;
    return toggleTrackDecoration(states).fill;
}

void paintSwitch(QPainter &p, const QRectF &box, double knob, const QColor &fill)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = box.adjusted(1, 3, -1, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double d = track.height() - 4;
    // In a 44 x 26 box the track is 42 x 20 and the knob 16 wide, so x runs from 3 (off) to 25
    // (on), 2 px clear of the track at both ends.
    const double x = track.left() + 2 + knob * (track.width() - 4 - d);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, d, d));
    p.restore();
}

QColor LabeledSwitch::trackColour() const
{
    return switchTrackColour(m_value, states());
}

int LabeledSwitch::accessibleRole() const
{
    return int(QAccessible::CheckBox);
}

void LabeledSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QColor fill = trackColour();
    if (!isPressEnabled())
        fill.setAlphaF(0.5);
    paintSwitch(p, QRectF(rect()), m_knob, fill);
}

}  // namespace quoven
