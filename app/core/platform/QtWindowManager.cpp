/*
 * Drives the main window through a guarded pointer and watches its events with a filter installed
 * at construction. Minimizing, maximizing and full screen go through setState, which changes only
 * the flags it is given and leaves the others as they were. A close event reaches eventFilter
 * first: while closing is prevented it is swallowed and the registered handler is called instead,
 * unless destroy() has begun.
 */
#include "core/platform/QtWindowManager.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>

namespace quoven {

QtWindowManager::QtWindowManager(QMainWindow &window) : m_window(&window)
{
    window.installEventFilter(this);
}

QtWindowManager::~QtWindowManager()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

QMainWindow *QtWindowManager::mainWindow() const
{
    return m_window;
}

void QtWindowManager::show()
{
    if (m_window)
        m_window->show();
}

void QtWindowManager::hide()
{
    if (m_window)
        m_window->hide();
}

void QtWindowManager::focus()
{
    if (!m_window)
        return;
    m_window->raise();
    m_window->activateWindow();
}

void QtWindowManager::restore()
{
    if (!m_window)
        return;
    // Only the minimized flag is cleared, so a window that was maximized before it was minimized
    // comes back maximized. The show() after it also brings back a hidden window.
    setState({}, Qt::WindowMinimized);
    m_window->show();
}

void QtWindowManager::minimize()
{
    setState(Qt::WindowMinimized, {});
}

void QtWindowManager::maximize()
{
    setState(Qt::WindowMaximized, {});
}

void QtWindowManager::unmaximize()
{
    setState({}, Qt::WindowMaximized);
}

bool QtWindowManager::isVisible() const
{
    return m_window && m_window->isVisible();
}

bool QtWindowManager::isMinimized() const
{
    return m_window && m_window->isMinimized();
}

bool QtWindowManager::isMaximized() const
{
    return m_window && m_window->isMaximized();
}

void QtWindowManager::setFullScreen(bool on)
{
    // A state change keeps a hidden window hidden, unlike showFullScreen().
    if (on)
        setState(Qt::WindowFullScreen, {});
    else
        setState({}, Qt::WindowFullScreen);
}

bool QtWindowManager::isFullScreen() const
{
    return m_window && m_window->isFullScreen();
}

void QtWindowManager::setPreventClose(bool on)
{
    m_preventClose = on;
    // While the close button only hides the window, closing some other
    // window (a dialog) while this one is hidden must not end the program.
    QGuiApplication::setQuitOnLastWindowClosed(!on);
}

bool QtWindowManager::isPreventClose() const
{
    return m_preventClose;
}

void QtWindowManager::setCloseRequestedHandler(std::function<void()> handler)
{
    m_closeRequested = std::move(handler);
}

void QtWindowManager::close()
{
    if (m_window)
        m_window->close();
}

void QtWindowManager::destroy()
{
    // Set before close(), so that the filter lets this close event through even while closing is
    // prevented.
    m_destroying = true;
    if (m_window)
        m_window->close();
    // The tray or an open dialog may otherwise keep the program alive.
    QCoreApplication::quit();
}

void QtWindowManager::setTitle(const QString &title)
{
    if (m_window)
        m_window->setWindowTitle(title);
}

bool QtWindowManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && m_preventClose && !m_destroying) {
        // QWidget::close() reads the accepted flag to decide whether to hide the window, so the
        // event is marked ignored besides being kept from the window by the return value.
        event->ignore();
        if (m_closeRequested)
            m_closeRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void QtWindowManager::setState(Qt::WindowStates on, Qt::WindowStates off)
{
    // Flags in `off` are cleared before those in `on` are set. With minimized and maximized both
    // set, clearing minimized leaves maximized; a flag named in both ends up set.
    if (m_window)
        m_window->setWindowState((m_window->windowState() & ~off) | on);
}

}  // namespace quoven
