#include "desktop/DesktopShell.h"

#include "core/errors/ErrorTypeName.h"
#include "core/platform/TrayService.h"
#include "core/platform/WindowManager.h"
#include "core/refresh/DetachedTask.h"
#include "core/time/Clock.h"
#include "desktop/DesktopLog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <QKeyEvent>
#include <QPointer>
#include <chrono>

namespace quoven {

namespace {

std::unique_ptr<DesktopShell> &desktopShellSlot()
{
    static std::unique_ptr<DesktopShell> shell;
    return shell;
}

// How long full screen waits for the window to leave the maximised state:
// the window system applies the change on its own schedule.
constexpr int unmaximisePollLimit = 50;
constexpr std::chrono::milliseconds unmaximisePollStep{10};

bool isFirstKeyReceiver(QWidget *widget)
{
    if (QWidget *grabber = QWidget::keyboardGrabber())
        return widget == grabber;
    if (QWidget *popup = QApplication::activePopupWidget())
        return widget == popup;
    if (QWidget *focus = QApplication::focusWidget())
        return widget == focus;
    return widget->isWindow();
}

}  // namespace

DesktopShell::DesktopShell(WindowManager &window, TrayService &tray, QString programPath, bool hiddenStart,
                           QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_tray(tray)
    , m_programPath(std::move(programPath))
    , m_hiddenStart(hiddenStart)
{
    m_window.setCloseRequestedHandler([this] { onMainWindowClose(); });
    // Sees every key before the focused control does.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

DesktopShell::~DesktopShell()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    // The window manager outlives the shell; its handlers must not call a
    // dead object.
    try {
        m_window.setCloseRequestedHandler({});
        m_tray.setClickHandler({});
    } catch (const std::exception &) {
    }
}

QStringList DesktopShell::trayPictureFiles()
{
#ifdef Q_OS_WIN
    return {trayIconPath};
#else
    return programPictureFiles;
#endif
}

DesktopShell *DesktopShell::instance()
{
    return desktopShellSlot().get();
}

void DesktopShell::setUpTray(const QString &openLabel, const QString &quitLabel)
{
    try {
        // Without a notification area the icon is not even loaded: reading
        // it costs the first frame a few milliseconds for nothing.
        if (!m_tray.isAvailable())
            throw std::runtime_error("no notification area");
        if (!m_tray.setIcon(trayPictureFiles()))
            throw std::runtime_error("tray icon cannot be loaded");
        m_tray.setToolTip(trayToolTip);
        QPointer<DesktopShell> self(this);
        QList<TrayMenuItem> menu;
        menu << TrayMenuItem{QStringLiteral("mo"), openLabel, [self] {
                                 if (self)
                                     self->runTrayMenuItem(MucKhay::mo);
                             }};
        menu << TrayMenuItem::separatorItem();
        menu << TrayMenuItem{QStringLiteral("thoat"), quitLabel, [self] {
                                 if (self)
                                     self->runTrayMenuItem(MucKhay::thoat);
                             }};
        m_tray.setMenu(menu);
        m_tray.setClickHandler([self] {
            if (self)
                self->showMainWindow();
        });
        if (!m_tray.show())
            throw std::runtime_error("no notification area");
        m_window.setPreventClose(true);
        m_trayReady = true;
    } catch (const std::exception &) {
        // Without a tray the close button must close the app again, and a
        // hidden start must not leave it invisible. Nothing is logged.
        m_trayReady = false;
        try {
            m_window.setPreventClose(false);
        } catch (const std::exception &) {
        }
        if (m_hiddenStart) {
            try {
                showMainWindow();
            } catch (const std::exception &) {
            }
        }
    }
}

void DesktopShell::showMainWindow()
{
    if (m_window.isMinimized())
        m_window.restore();
    m_window.show();
    m_window.focus();
}

void DesktopShell::hideMainWindow()
{
    m_window.hide();
}

void DesktopShell::quitApp()
{
    if (m_quitting)
        return;
    m_quitting = true;
    m_trayReady = false;
    try {
        m_tray.setClickHandler({});
        m_tray.hide();
    } catch (const std::exception &) {
    }
    try {
        m_window.setPreventClose(false);
    } catch (const std::exception &) {
    }
    try {
        m_window.destroy();
    } catch (const std::exception &error) {
        // Nothing is left to try; the tray is gone and close is allowed.
        qCDebug(lcDesktop).noquote() << "[desktop] không đóng được cửa sổ: " + errorTypeName(error);
    }
}

void DesktopShell::toggleFullScreen()
{
    const bool on = !m_fullScreen;
    QPointer<DesktopShell> self(this);
    runDetached(
        [self, on]() -> QCoro::Task<> {
            if (self)
                co_await self->applyFullScreen(on);
        },
        QStringLiteral("[desktop] toàn màn hình"));
}

QCoro::Task<> DesktopShell::applyFullScreen(bool on)
{
    // Recorded first: a second F11 during the wait below already sees it.
    m_fullScreen = on;
    WindowManager *window = &m_window;
    if (on) {
        m_wasMaximised = window->isMaximized();
        if (m_wasMaximised) {
            window->unmaximize();
            QPointer<DesktopShell> self(this);
            for (int check = 0; check < unmaximisePollLimit; ++check) {
                if (!window->isMaximized())
                    break;
                co_await appClock().delay(unmaximisePollStep);
                if (!self)
                    co_return;
            }
        }
        window->setFullScreen(true);
    } else {
        window->setFullScreen(false);
        if (m_wasMaximised)
            window->maximize();
        m_wasMaximised = false;
    }
}

void DesktopShell::runTrayMenuItem(MucKhay item)
{
    switch (item) {
    case MucKhay::mo:
        showMainWindow();
        break;
    case MucKhay::thoat:
        quitApp();
        break;
    }
}

void DesktopShell::onMainWindowClose()
{
    if (m_trayReady && !m_quitting)
        hideMainWindow();
}

bool DesktopShell::handleShellKey(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;
    if (event.key() == Qt::Key_F11) {
        toggleFullScreen();
        return true;
    }
    // Escape goes on: an open dialog still closes on it.
    if (event.key() == Qt::Key_Escape && m_fullScreen) {
        QPointer<DesktopShell> self(this);
        runDetached(
            [self]() -> QCoro::Task<> {
                if (self)
                    co_await self->applyFullScreen(false);
            },
            QStringLiteral("[desktop] thoát toàn màn hình"));
    }
    return false;
}

bool DesktopShell::eventFilter(QObject *watched, QEvent *event)
{
    // A key the focused control ignores travels on to its parents, and every
    // step passes this filter again: only its first receiver counts (the
    // grabbing popup, else the focus widget, else the window).
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        isFirstKeyReceiver(static_cast<QWidget *>(watched)))
        return handleShellKey(*static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

bool isHiddenStartArgs(const QStringList &args)
{
    return args.contains(DesktopShell::hiddenSwitch);
}

QCoro::Task<> setUpDesktopShell(QStringList args, QString openLabel, QString quitLabel, WindowManager &window,
                                TrayService &tray, QString programPath)
{
    auto shell = std::make_unique<DesktopShell>(window, tray, std::move(programPath), isHiddenStartArgs(args));
    shell->setUpTray(openLabel, quitLabel);
    qCDebug(lcDesktop).noquote() << "[desktop] khay:" << (shell->isTrayReady() ? "sẵn sàng" : "không có")
                                 << (shell->isHiddenStart() ? "(khởi động ẩn)" : "");
    publishDesktopShell(std::move(shell));
    co_return;
}

void publishDesktopShell(std::unique_ptr<DesktopShell> shell)
{
    desktopShellSlot() = std::move(shell);
}

}  // namespace quoven
