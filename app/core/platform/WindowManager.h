#pragma once

#include <QString>
#include <functional>

class QMainWindow;

namespace quoven {

// The program's one main window, as the app may move it: shown, hidden in
// the tray, full screen, closing only when allowed.
class WindowManager
{
public:
    virtual ~WindowManager() = default;

    // The window the app puts its root widget into; none under some fakes.
    virtual QMainWindow *mainWindow() const = 0;

    virtual void show() = 0;
    virtual void hide() = 0;
    // Brings the window to the front and gives it the keyboard.
    virtual void focus() = 0;
    // Leaves the minimised state and shows the window.
    virtual void restore() = 0;
    virtual void minimize() = 0;
    virtual void maximize() = 0;
    virtual void unmaximize() = 0;
    virtual bool isVisible() const = 0;
    virtual bool isMinimized() const = 0;
    virtual bool isMaximized() const = 0;

    // Applies whether or not the window is shown at the moment.
    virtual void setFullScreen(bool on) = 0;
    virtual bool isFullScreen() const = 0;

    // While close is prevented, the close button (or close()) only calls the
    // close-requested handler and the window stays as it is.
    virtual void setPreventClose(bool on) = 0;
    virtual bool isPreventClose() const = 0;
    virtual void setCloseRequestedHandler(std::function<void()> handler) = 0;

    // Asks the window to close, as its close button does.
    virtual void close() = 0;
    // Closes the window for good, whatever prevents it, and ends the program.
    virtual void destroy() = 0;

    virtual void setTitle(const QString &title) = 0;
};

}  // namespace quoven
