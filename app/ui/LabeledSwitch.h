#pragma once

#include "ui/PressScaleButton.h"

#include <QPointer>

class QVariantAnimation;

namespace quoven {

// The toggle switch: on, its track takes the theme's switched-on fill
// (#1E9E6A, darkened while hovered or pressed); the knob slides over 320 ms
// unless motion is reduced. `label` is what assistive technology reads (the
// visible label sits beside it). Without a callback it is shown disabled.
class LabeledSwitch final : public PressScaleButton
{
    Q_OBJECT
public:
    LabeledSwitch(bool value, std::function<void(bool)> onChanged, const QString &label, QWidget *parent = nullptr);

    bool value() const { return m_value; }
    // The owner's new value (after onChanged, the owner decides).
    void setValue(bool value);
    // The track fill drawn now.
    QColor trackColour() const;
    double knobPosition() const { return m_knob; }  // 0 off … 1 on

    QSize sizeHint() const override { return {44, 26}; }
    int accessibleRole() const override;
    std::optional<bool> accessibleChecked() const override { return m_value; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void moveKnob();

    bool m_value;
    double m_knob;
    QPointer<QVariantAnimation> m_animation;
};

}  // namespace quoven
