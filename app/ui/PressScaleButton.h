#pragma once

#include "ui/InteractionState.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QAccessibleInterface;
class QVariantAnimation;

namespace quoven {

// The one interaction primitive under every clickable control of the app.
// It tracks hover, press and keyboard focus, runs its action on a click or
// on Enter/Space, and shrinks itself (children included) to 0.97 while a
// pointer is down, springing back on release. Without an action it is
// disabled. Subclasses paint from states(); composite controls put their
// children inside (setContent) and follow statesChanged.
class PressScaleButton : public QWidget
{
    Q_OBJECT
public:
    explicit PressScaleButton(QWidget *parent = nullptr);
    ~PressScaleButton() override;

    // The action; none disables the button.
    void setOnPressed(std::function<void()> onPressed);
    bool isPressEnabled() const { return bool(m_onPressed); }

    // The "click" (pointing hand) cursor while enabled; off leaves the
    // cursor of what lies beneath.
    void setClickCursor(bool on);
    void setSemanticLabel(const QString &label);
    QString semanticLabel() const { return m_semanticLabel; }
    void setPressedScale(double scale) { m_pressedScale = scale; }

    // {disabled} while disabled; else the subset of pressed, hovered, focused.
    InteractionStates states() const;
    bool isScaled() const { return m_scaled; }
    // The scale the content is drawn at now, and the one it moves toward.
    double currentScale() const;
    double targetScale() const;

    // Puts one child filling the button (composite controls).
    void setContent(QWidget *content, const QMargins &margins = {});

    // Keyboard activation: reports pressed for 167 ms around the action,
    // without shrinking.
    void pressAndRun();

    // The nearest PressScaleButton among the widget and its ancestors.
    static PressScaleButton *enclosing(const QWidget *widget);

    // How the button describes itself to assistive technology.
    virtual int accessibleRole() const;
    virtual std::optional<bool> accessibleChecked() const { return std::nullopt; }

Q_SIGNALS:
    void statesChanged(quoven::InteractionStates states);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setHovered(bool on);
    void setPressed(bool on);
    void setScaled(bool on);
    void statesMayHaveChanged();
    void animateScale();

    std::function<void()> m_onPressed;
    QString m_semanticLabel;
    double m_pressedScale = 0.97;
    bool m_clickCursor = false;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_scaled = false;
    bool m_tapAlive = false;
    bool m_focusVisible = false;
    QPoint m_pressPos;
    InteractionStates m_lastStates;
    double m_scale = 1.0;
    QPointer<QVariantAnimation> m_scaleAnimation;
};

}  // namespace quoven
