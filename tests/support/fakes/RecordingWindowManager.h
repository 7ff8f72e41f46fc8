#pragma once

#include "core/platform/WindowManager.h"

#include <QStringList>

namespace quoven::test {

// A window manager without a window: records every call ("show",
// "setFullScreen true" …) and keeps the state the calls imply.
class RecordingWindowManager final : public WindowManager
{
public:
    QMainWindow *mainWindow() const override { return window; }
    void show() override;
    void hide() override;
    void focus() override;
    void restore() override;
    void minimize() override;
    void maximize() override;
    void unmaximize() override;
    bool isVisible() const override { return visible; }
    bool isMinimized() const override { return minimized; }
    bool isMaximized() const override { return maximized; }
    void setFullScreen(bool on) override;
    bool isFullScreen() const override { return fullScreen; }
    void setPreventClose(bool on) override;
    bool isPreventClose() const override { return preventClose; }
    void setCloseRequestedHandler(std::function<void()> handler) override { m_closeRequested = std::move(handler); }
    void close() override;
    void destroy() override;
    void setTitle(const QString &text) override;

    // The user pressed the window's close button.
    void pressCloseButton();

    // While set, every call that changes the window throws PlatformFailure
    // (after being recorded).
    bool failing = false;

    QStringList calls;
    QMainWindow *window = nullptr;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    bool fullScreen = false;
    bool preventClose = false;
    bool closed = false;
    bool destroyed = false;
    QString title;

private:
    void record(const QString &call);

    std::function<void()> m_closeRequested;
};

}  // namespace quoven::test
