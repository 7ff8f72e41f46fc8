#include "host/HeapWarmUp.h"
#include "host/HostPlatform.h"
#include "host/HostWindow.h"
#include "host/RegisterPlugins.h"
#include "host/SingleInstance.h"
#include "host/StartupWarmUp.h"

#include "core/platform/AppMain.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/WindowManager.h"
#include "core/session/TokenStore.h"
#include "shell/startup/StartupProbe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    quoven::markStartup(quoven::StartupMark::main);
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
    // The heap the first frame uses, mapped on another thread while this one
    // builds the window and the first page. Not before the QApplication:
    // beside the platform's loading it slows that by more than it saves.
    quoven::HeapWarmUp heapWarmUp;

    // Logical units: Qt scales them for the monitor's DPI. The window stays
    // hidden until start-up shows it (never by itself on a hidden start).
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quoven Owner"));
    window.move(10, 10);
    window.resize(1280, 720);
    quoven::followTitleBarTheme(window);
    // The window's picture, which a later start never needs.
    quoven::carryProgramIconAfterFirstFrame(window, quoven::hostArguments());

    // Declared after the window, so the services go first.
    quoven::PlatformServices services;
    quoven::registerPlugins(services, window);
    quoven::StartupWarmUp warmUp;
    if (!quoven::TokenStore::startsWithoutSession(services.preferences()))
        warmUp.preloadSecretLibrary();
    quoven::answerLaterStarts(instance, services.windowManager());

    return quoven::appMain(quoven::hostArguments(), services);
}
