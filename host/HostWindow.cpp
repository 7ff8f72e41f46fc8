#include "host/HostWindow.h"

#include "core/platform/AfterFirstFrame.h"
#include "core/platform/WindowManager.h"
#include "desktop/DesktopShell.h"
#include "host/SingleInstance.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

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

const QStringList programIconFiles = {
    QStringLiteral(":/assets/desktop/icon-16.png"),
    QStringLiteral(":/assets/desktop/icon-32.png"),
    QStringLiteral(":/assets/desktop/icon-48.png"),
};

void carryProgramIcon()
{
    // Not the tray's .ico: its entries are PNG images, which its reader
    // reads without naming the format, and a reader left to guess (or even
    // one told "png" but allowed to guess) asks every image-format plugin of
    // the system whether it can read them, loading each one and its library
    // (webp, tiff, jpeg, mng …) before the first frame. PNG is built into Qt:
    // read with the format named and the guessing off, no plugin loads.
    QIcon icon;
    for (const QString &file : programIconFiles) {
        QImageReader reader(file, QByteArrayLiteral("png"));
        reader.setAutoDetectImageFormat(false);
        const QImage picture = reader.read();
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    QApplication::setWindowIcon(icon);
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
