#include "core/platform/AppMain.h"

#include "core/platform/PlatformServices.h"
#include "core/platform/WindowManager.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

namespace quoven {

// Placeholder start-up until the real one exists: shows the window with the
// product name in it.
int appMain(const QStringList &args, PlatformServices &services)
{
    Q_UNUSED(args)
    WindowManager &window = services.windowManager();
    if (QMainWindow *mainWindow = window.mainWindow()) {
        auto *label = new QLabel(QStringLiteral("Quoven Owner"));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        mainWindow->setCentralWidget(label);
    }
    window.show();
    return QApplication::exec();
}

}  // namespace quoven
