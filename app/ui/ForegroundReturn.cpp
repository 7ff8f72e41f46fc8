#include "ui/ForegroundReturn.h"

#include "core/time/Clock.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QWidget>

namespace quoven {

// The window's returns to the foreground; several areas follow them.
Q_LOGGING_CATEGORY(lcForeground, "quoven.ui.foreground")

ForegroundReturn::ForegroundReturn(QWidget *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    if (m_window) {
        m_window->installEventFilter(this);
        m_away = !m_window->isVisible() || m_window->isMinimized();
    }
    m_lastBeat = appClock().now();
    // One shot, armed again from each beat.
    m_heartbeat = appClock().createTimer(this);
    m_heartbeat->setSingleShot(true);
    connect(m_heartbeat, &ClockTimer::timeout, this, [this] {
        checkClockGap();
        m_heartbeat->start(heartbeat);
    });
    m_heartbeat->start(heartbeat);
}

void ForegroundReturn::onApplicationStateChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        m_away = true;
        break;
    case Qt::ApplicationActive:
        // Back from a hidden or suspended state; a plain focus change while
        // the window stayed on screen leaves m_away false.
        if (m_away && (!m_window || (m_window->isVisible() && !m_window->isMinimized())))
            comeBack();
        break;
    case Qt::ApplicationInactive:
        break;
    }
}

void ForegroundReturn::checkClockGap()
{
    const QDateTime now = appClock().now();
    const qint64 gapMs = m_lastBeat.msecsTo(now);
    m_lastBeat = now;
    const auto limit = std::chrono::milliseconds(heartbeat) + std::chrono::milliseconds(sleepGap);
    if (gapMs > limit.count()) {
        qCInfo(lcForeground).noquote() << "[live] máy vừa thức dậy sau" << gapMs / 1000 << "giây";
        // Asleep with the window hidden: the return is when it shows again.
        if (!m_window || (m_window->isVisible() && !m_window->isMinimized()))
            comeBack();
    }
}

bool ForegroundReturn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Hide:
            noteWindow(false);
            break;
        case QEvent::Show:
            noteWindow(true);
            break;
        case QEvent::WindowStateChange:
            noteWindow(m_window->isVisible());
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ForegroundReturn::noteWindow(bool visible)
{
    if (!m_window)
        return;
    const bool awayNow = !visible || m_window->isMinimized();
    if (awayNow)
        m_away = true;
    else if (m_away)
        comeBack();
}

void ForegroundReturn::comeBack()
{
    m_away = false;
    // One way back can show as several: the window system reports a
    // restore again after the widget made it, and the application turns
    // active with it.
    const QDateTime now = appClock().now();
    if (m_lastReturn.isValid() && m_lastReturn.msecsTo(now) >= 0
        && m_lastReturn.msecsTo(now) < std::chrono::milliseconds(sameReturn).count())
        return;
    m_lastReturn = now;
    Q_EMIT returned();
}

}  // namespace quoven
