/*
 * A window manager that is also a QObject, so that it can filter the window's events. Two flags
 * decide what a close does: m_preventClose holds it back, and m_destroying, once set by destroy(),
 * overrides that.
 */
#pragma once

#include "core/platform/WindowManager.h"

#include <QObject>
#include <QPointer>

namespace quoven {

// The window manager over the host's QMainWindow. Calls after the window is
// gone do nothing.
class QtWindowManager final : public QObject, public WindowManager
{
    Q_OBJECT

public:
    explicit QtWindowManager(QMainWindow &window);
    ~QtWindowManager() override;

    QMainWindow *mainWindow() const override;
    void show() override;
    void hide() override;
    void focus() override;
    void restore() override;
    void minimize() override;
    void maximize() override;
    void unmaximize() override;
    bool isVisible() const override;
    bool isMinimized() const override;
    bool isMaximized() const override;
    void setFullScreen(bool on) override;
    bool isFullScreen() const override;
    void setPreventClose(bool on) override;
    bool isPreventClose() const override;
    void setCloseRequestedHandler(std::function<void()> handler) override;
    void close() override;
    void destroy() override;
    void setTitle(const QString &title) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Changes the named flags only and does not show a hidden window.
    void setState(Qt::WindowStates on, Qt::WindowStates off);

    // Not owned; it turns null by itself when the window is destroyed.
    QPointer<QMainWindow> m_window;
    bool m_preventClose = false;
    bool m_destroying = false;
    // Called in place of a close that is held back; may be empty, and the close is then just
    // dropped.
    std::function<void()> m_closeRequested;
};

}  // namespace quoven
