#pragma once

#include <QVariant>
#include <QWidget>
#include <optional>

namespace quoven {

class MotionController;

// Horizontal offset of the input shake at t in 0..1: one and a half
// oscillations of 6 px dying out linearly.
double shakeOffset(double t);

// Shakes a widget sideways over 300 ms; the driver of the two shake
// controls and of the field frames.
class ShakeDriver : public QObject
{
    Q_OBJECT
public:
    explicit ShakeDriver(QWidget *target);
    // Runs the shake unless motion is reduced.
    void shake();
    MotionController *controller() const { return m_controller; }

private:
    QWidget *m_target;
    MotionController *m_controller;
};

// Shakes its child when rebuilt with a trigger that is set and differs from
// the previous one (the sign-in screen counts wrong-password answers).
class ShakeOnChange : public QWidget
{
    Q_OBJECT
public:
    explicit ShakeOnChange(QWidget *child = nullptr, QWidget *parent = nullptr);
    // An invalid QVariant is "no trigger".
    void setTrigger(const QVariant &trigger);
    ShakeDriver *driver() const { return m_driver; }

private:
    QVariant m_trigger;
    ShakeDriver *m_driver;
};

// Shakes its child when the error text changes to a new text; a cleared
// error does not shake.
class ErrorShake : public QWidget
{
    Q_OBJECT
public:
    explicit ErrorShake(QWidget *child = nullptr, QWidget *parent = nullptr);
    void setTrigger(const std::optional<QString> &errorText);
    ShakeDriver *driver() const { return m_driver; }

private:
    std::optional<QString> m_trigger;
    ShakeDriver *m_driver;
};

// The rule both share: a new trigger that is set and differs from the old.
bool shakeTriggered(const QVariant &previous, const QVariant &next);

}  // namespace quoven
