#include "host/HostWindow.h"

#include "core/platform/WindowManager.h"
#include "desktop/DesktopShell.h"
#include "host/SingleInstance.h"

#include <QApplication>
#include <QIcon>

namespace quoven {

void bringMainWindowForward(WindowManager &window)
{
    if (window.isMinimized())
        window.restore();
    window.show();
    window.focus();
}

void answerLaterStarts(SingleInstance &instance, WindowManager &window)
{
    WindowManager *target = &window;
    QObject::connect(&instance, &SingleInstance::showRequested, &instance, [target] { bringMainWindowForward(*target); });
}

void carryProgramIcon()
{
    QApplication::setWindowIcon(QIcon(DesktopShell::trayIconPath));
}

}  // namespace quoven
