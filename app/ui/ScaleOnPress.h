#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace quoven {

// The press shrink for content that is not itself a PressScaleButton: its
// owner says whether the pointer is down. Inside a PressScaleButton it does
// nothing (that button already shrinks its content), nor with reduced
// motion.
class ScaleOnPress : public QWidget
{
    Q_OBJECT
public:
    explicit ScaleOnPress(QWidget *child = nullptr, QWidget *parent = nullptr);

    void setChild(QWidget *child);
    void setPressed(bool pressed);
    bool isPressed() const { return m_pressed; }
    // The scale it moves toward: 0.97 while pressed and active, else 1.
    double targetScale() const;
    double currentScale() const { return m_scale; }

private:
    bool isActive() const;

    bool m_pressed = false;
    double m_scale = 1.0;
    QPointer<QVariantAnimation> m_animation;
};

}  // namespace quoven
