#include "host/HeapWarmUp.h"
#include "host/HostPlatform.h"
#include "host/HostWindow.h"
#include "host/RegisterPlugins.h"
#include "host/SingleInstance.h"
#include "host/StartupWarmUp.h"

#include "core/platform/AppMain.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/WindowManager.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    // Before anything allocates: the heap the first frame uses, mapped on
    // another thread meanwhile.
    quoven::HeapWarmUp heapWarmUp;
    // The system's font configuration, read on a worker while the platform
    // loads; the rest of the warm-up waits for the instance to be claimed.
    quoven::StartupWarmUp warmUp;
    quoven::attachHostConsole();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quoven Owner"));
    QApplication::setOrganizationName(QStringLiteral("Yelmar"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.4+5"));

    // One instance per user: a later start brings the running one forward
    // (unless it is itself a hidden start, as from the start-with-the-OS
    // entry) and ends with 0 without starting the app.
    quoven::SingleInstance instance(quoven::SingleInstance::defaultName(), quoven::SingleInstance::defaultFolder());
    if (!instance.claim()) {
        if (!quoven::commandLineMentionsHidden(quoven::hostCommandLine()))
            instance.requestShow();
        return 0;
    }
    // The fonts and the secure store's library, on other threads while this
    // one builds the window and the services.
    warmUp.applicationReady();

    // Logical units: Qt scales them for the monitor's DPI. The window stays
    // hidden until start-up shows it (never by itself on a hidden start).
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quoven Owner"));
    window.move(10, 10);
    window.resize(1280, 720);
    quoven::followTitleBarTheme(window);

    // Declared after the window, so the services go first.
    quoven::PlatformServices services;
    quoven::registerPlugins(services, window);
    quoven::answerLaterStarts(instance, services.windowManager());

    return quoven::appMain(quoven::hostArguments(), services);
}
