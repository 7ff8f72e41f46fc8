#pragma once

#include <QObject>

namespace quoven {

class ClockTimer;

// The wait before an e-mailed code may be asked for again (the password
// reset code, the re-authentication code): seconds that tick down once a
// second on the app clock and stop at 0. A new start replaces a running
// one; it stops with its owner.
class ResendCountdown final : public QObject
{
    Q_OBJECT
public:
    explicit ResendCountdown(QObject *parent = nullptr);

    int seconds() const { return m_seconds; }
    // The send action is open while nothing else runs and the wait is over.
    bool canSend(bool busy) const { return !busy && m_seconds < 1; }
    void start(int seconds);
    void stop();
    bool isTicking() const;

Q_SIGNALS:
    void changed(int seconds);

private:
    void tick();

    int m_seconds = 0;
    ClockTimer *m_timer;
};

}  // namespace quoven
