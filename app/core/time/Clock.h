#pragma once

#include <QDateTime>
#include <QObject>
#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>

namespace quoven {

// A one-shot or repeating timer that runs on a Clock. App code never creates
// QTimer directly, so that tests can drive every wait with a virtual clock.
class ClockTimer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~ClockTimer() override = default;

    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual void setSingleShot(bool singleShot) = 0;

Q_SIGNALS:
    void timeout();
};

// The one source of "now" and of waits.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;  // UTC
    virtual qint64 nowMs() const { return now().toMSecsSinceEpoch(); }

    // A timer parented to `parent` (may be null: then the caller owns it).
    virtual ClockTimer *createTimer(QObject *parent = nullptr) = 0;

    // Completes after `duration`. Awaiting it from a coroutine whose owner may
    // die meanwhile is safe: the wait owns its timer.
    QCoro::Task<> delay(std::chrono::milliseconds duration);

    // Runs `callback` once after `duration`, unless `context` is destroyed first.
    void singleShot(std::chrono::milliseconds duration, QObject *context, std::function<void()> callback);
};

// The clock of the running process (wall time, QTimer based).
class RealClock final : public Clock
{
public:
    QDateTime now() const override;
    qint64 nowMs() const override;
    ClockTimer *createTimer(QObject *parent = nullptr) override;
};

// The process-wide clock: the real one unless a test installs another.
Clock &appClock();
void setAppClock(Clock *clock);  // nullptr restores the real clock

}  // namespace quoven
