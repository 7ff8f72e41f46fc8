/*
 * Acts out a window as a set of flags. Each window-changing method calls record() before it
 * touches a flag, so when `failing` makes record() throw, the call is listed but the state stays
 * as it was. Closing has two paths: close() goes through pressCloseButton() and can be held back
 * by preventClose, while destroy() cannot.
 */
#include "support/fakes/RecordingWindowManager.h"

#include "core/platform/PlatformFailure.h"

namespace quoven::test {

void RecordingWindowManager::record(const QString &call)
{
    calls.append(call);
    if (failing)
        throw PlatformFailure(QStringLiteral("window manager refused (test): ") + call);
}

void RecordingWindowManager::show()
{
    record(QStringLiteral("show"));
    visible = true;
}

void RecordingWindowManager::hide()
{
    record(QStringLiteral("hide"));
    visible = false;
}

void RecordingWindowManager::focus()
{
    record(QStringLiteral("focus"));
}

void RecordingWindowManager::restore()
{
    record(QStringLiteral("restore"));
    minimized = false;
    visible = true;
}

void RecordingWindowManager::minimize()
{
    record(QStringLiteral("minimize"));
    minimized = true;
}

void RecordingWindowManager::maximize()
{
    record(QStringLiteral("maximize"));
    maximized = true;
}

void RecordingWindowManager::unmaximize()
{
    record(QStringLiteral("unmaximize"));
    maximized = false;
}

void RecordingWindowManager::setFullScreen(bool on)
{
    record(on ? QStringLiteral("setFullScreen true") : QStringLiteral("setFullScreen false"));
    fullScreen = on;
}

void RecordingWindowManager::setPreventClose(bool on)
{
    record(on ? QStringLiteral("setPreventClose true") : QStringLiteral("setPreventClose false"));
    preventClose = on;
}

void RecordingWindowManager::close()
{
    record(QStringLiteral("close"));
    pressCloseButton();
}

// Ends the window without asking: neither preventClose nor the close handler is consulted.
void RecordingWindowManager::destroy()
{
    record(QStringLiteral("destroy"));
    visible = false;
    closed = true;
    destroyed = true;
}

void RecordingWindowManager::setTitle(const QString &text)
{
    record(QStringLiteral("setTitle ") + text);
    title = text;
}

void RecordingWindowManager::pressCloseButton()
{
    // A prevented close leaves the window open and only asks the handler, which decides what
    // follows; without a handler nothing happens. Called directly, the press is not recorded and
    // ignores `failing`, as it is the user's act and not a call by the app.
    if (preventClose) {
        if (m_closeRequested)
            m_closeRequested();
        return;
    }
    visible = false;
    closed = true;
}

}  // namespace quoven::test
