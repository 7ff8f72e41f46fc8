#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>

class QVariantAnimation;

namespace quoven {

// A value running linearly from 0 to 1 over a duration; the motion controls
// lay their curves over it. Its duration goes through motionDuration, so
// with reduced motion a run completes at once.
class MotionController : public QObject
{
    Q_OBJECT
public:
    MotionController(std::chrono::milliseconds duration, double initialValue, QObject *parent = nullptr);
    ~MotionController() override;

    double value() const { return m_value; }
    bool isRunning() const;
    bool isCompleted() const { return !isRunning() && m_value >= 1.0; }
    std::chrono::milliseconds duration() const { return m_duration; }
    // Milliseconds since the current run began (the value × duration).
    double elapsedMs() const { return m_value * double(m_duration.count()); }

    // Runs from `from` to 1.
    void forward(double from = 0.0);
    // Stops any run and jumps to `value` (tests step through runs this way).
    void setValue(double value);
    void stop();

Q_SIGNALS:
    void valueChanged(double value);
    void runningChanged(bool running);
    void completed();

private:
    void apply(double value);

    std::chrono::milliseconds m_duration;
    double m_value;
    QPointer<QVariantAnimation> m_animation;
};

}  // namespace quoven
