#include "host/HostWindow.h"

#include "core/platform/AfterFirstFrame.h"
#include "core/platform/PngPictures.h"
#include "core/platform/WindowManager.h"
#include "desktop/DesktopShell.h"
#include "host/SingleInstance.h"

#include <QApplication>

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
    // Not the tray's .ico: its entries are PNG images, which Qt's ico reader
    // reads without naming the format, so that every image-format plugin of
    // the system would be loaded before the first frame (PngPictures.h).
    QApplication::setWindowIcon(iconFromPngFiles(DesktopShell::programPictureFiles));
}

void carryProgramIconAfterFirstFrame(QWidget &window, const QStringList &args)
{
    // A hidden start paints no frame until the window is shown.
    if (isHiddenStartArgs(args)) {
        carryProgramIcon();
        return;
    }
    AfterFirstFrame::run(&window, [] { carryProgramIcon(); });
}

}  // namespace quoven
