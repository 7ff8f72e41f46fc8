#include "ui/WindowFollow.h"

#include "core/platform/PlatformServices.h"
#include "core/platform/WindowManager.h"
#include "ui/Layout.h"

#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

namespace quoven {

WindowFollow::WindowFollow(QWidget *page, std::function<void()> changed)
    : QObject(page)
    , m_page(page)
    , m_changed(std::move(changed))
{
    page->installEventFilter(this);
}

bool WindowFollow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::Show && m_page->window() != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = m_page->window();
        if (m_window && m_window != m_page)
            m_window->installEventFilter(this);
    }
    const bool pageChanged = watched == m_page && (event->type() == QEvent::Show || event->type() == QEvent::Resize);
    const bool windowResized = watched == m_window && watched != m_page && event->type() == QEvent::Resize;
    if (pageChanged || windowResized)
        m_changed();
    return QObject::eventFilter(watched, event);
}

QSize fullPageLayoutSize(const QWidget *page, const PlatformServices *services)
{
    if (page->parentWidget())
        return {screenWidthOf(page), page->height()};
    if (const QWidget *host = services ? services->windowManager().mainWindow() : nullptr) {
        // A window not shown yet that opens maximised takes its screen's
        // room: a page built before the first show is built for that size,
        // not rebuilt once the window has it.
        if (!host->isVisible() && (host->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            if (const QScreen *screen = host->screen()) {
                return host->windowState() & Qt::WindowFullScreen ? screen->geometry().size()
                                                                  : screen->availableGeometry().size();
            }
        }
        return host->size();
    }
    return page->size();
}

}  // namespace quoven
