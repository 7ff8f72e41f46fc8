#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <Qt>
#include <chrono>

class QWidget;

namespace quoven {

class ClockTimer;

// Tells when the owner comes back to the app after being away from it: the
// main window shown again from the tray, restored from the minimised state,
// or the PC woken from sleep (seen as the heartbeat arriving far later on
// the clock than it was set for). A click from another program back into the
// window, or between the app's own windows, is not a return: the window
// stayed on screen and the socket kept running.
class ForegroundReturn : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds heartbeat{60};
    // A heartbeat later than this beyond its interval means the PC slept.
    static constexpr std::chrono::seconds sleepGap{120};
    // Signs of coming back this close together are one return.
    static constexpr std::chrono::seconds sameReturn{5};

    // `window` may be none (no main window): then only sleep and the
    // application's own hidden or suspended state count.
    explicit ForegroundReturn(QWidget *window, QObject *parent = nullptr);

    // The application state changed (hidden and suspended are away).
    void onApplicationStateChanged(Qt::ApplicationState state);
    // Compares the clock with the last heartbeat; the heartbeat calls it.
    void checkClockGap();

    bool isAway() const { return m_away; }

Q_SIGNALS:
    void returned();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void noteWindow(bool visible);
    void comeBack();

    QPointer<QWidget> m_window;
    ClockTimer *m_heartbeat = nullptr;
    QDateTime m_lastBeat;
    QDateTime m_lastReturn;
    bool m_away = false;
};

}  // namespace quoven
