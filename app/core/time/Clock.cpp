#include "core/time/Clock.h"

#include <QCoroSignal>
#include <QPointer>
#include <QTimer>

namespace quoven {

namespace {

class RealClockTimer final : public ClockTimer
{
public:
    explicit RealClockTimer(QObject *parent)
        : ClockTimer(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    }
    void start(std::chrono::milliseconds interval) override { m_timer.start(interval); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    void setSingleShot(bool singleShot) override { m_timer.setSingleShot(singleShot); }

private:
    QTimer m_timer;
};

Clock *g_clock = nullptr;

}  // namespace

QCoro::Task<> Clock::delay(std::chrono::milliseconds duration)
{
    std::unique_ptr<ClockTimer> timer(createTimer(nullptr));
    timer->setSingleShot(true);
    timer->start(duration);
    co_await qCoro(timer.get(), &ClockTimer::timeout);
}

void Clock::singleShot(std::chrono::milliseconds duration, QObject *context, std::function<void()> callback)
{
    ClockTimer *timer = createTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &ClockTimer::timeout, timer, [timer, cb = std::move(callback)] {
        timer->deleteLater();
        cb();
    });
    timer->start(duration);
}

QDateTime RealClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

qint64 RealClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

ClockTimer *RealClock::createTimer(QObject *parent)
{
    return new RealClockTimer(parent);
}

Clock &appClock()
{
    static RealClock real;
    return g_clock ? *g_clock : real;
}

void setAppClock(Clock *clock)
{
    g_clock = clock;
}

}  // namespace quoven
