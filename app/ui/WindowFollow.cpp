#include "ui/WindowFollow.h"

#include "core/platform/PlatformServices.h"
#include "core/platform/WindowManager.h"
#include "ui/Layout.h"

#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <optional>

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
    // The first exposure: until then a maximised window reports the room it
    // will have, so the real size is checked once it is on screen.
    if (watched == m_page && event->type() == QEvent::Show && m_window && m_window->windowHandle() != m_handle) {
        if (m_handle)
            m_handle->removeEventFilter(this);
        m_handle = m_window->windowHandle();
        if (m_handle)
            m_handle->installEventFilter(this);
    }
    bool firstExposure = false;
    if (watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed()) {
        m_handle->removeEventFilter(this);
        m_handle = nullptr;
        firstExposure = true;
    }
    const bool pageChanged = watched == m_page && (event->type() == QEvent::Show || event->type() == QEvent::Resize);
    const bool windowResized = watched == m_window && watched != m_page && event->type() == QEvent::Resize;
    if (pageChanged || windowResized || firstExposure)
        m_changed();
    return QObject::eventFilter(watched, event);
}

namespace {

// A window that opens maximised (or full screen) and is not on screen yet
// takes its screen's room. Until its first exposure it still reports the size
// it had before being maximised (showing it delivers that size first), a
// size it never shows with: a page built or checked then is laid out for the
// room it will have, not built again once the window has it.
std::optional<QSize> roomBeforeFirstExposure(const QWidget *host)
{
    if (!(host->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return std::nullopt;
    const QWindow *handle = host->windowHandle();
    if (host->isVisible() && handle && handle->isExposed())
        return std::nullopt;
    const QScreen *screen = host->screen();
    if (!screen)
        return std::nullopt;
    return host->windowState() & Qt::WindowFullScreen ? screen->geometry().size() : screen->availableGeometry().size();
}

}  // namespace

QSize fullPageLayoutSize(const QWidget *page, const PlatformServices *services)
{
    const QWidget *host = page->parentWidget() ? page->window()
                                               : (services ? services->windowManager().mainWindow() : nullptr);
    if (host) {
        if (const std::optional<QSize> room = roomBeforeFirstExposure(host))
            return *room;
    }
    if (page->parentWidget())
        return {screenWidthOf(page), page->height()};
    if (host)
        return host->size();
    return page->size();
}

}  // namespace quoven
