#pragma once

#include "shell/startup/TrayLabels.h"
#include "core/state/ProviderContainer.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <memory>

namespace quoven {

class AppRoot;
class PlatformServices;

// What start-up leaves running: the process's one container and the app root
// shown in the main window. Destroying it removes the root before the
// container it reads.
struct StartedApp
{
    StartedApp() = default;
    StartedApp(const StartedApp &) = delete;
    StartedApp &operator=(const StartedApp &) = delete;
    ~StartedApp();

    std::unique_ptr<ProviderContainer> container;
    QPointer<AppRoot> root;
    TrayLabels trayLabels;
    // Tags crash reports with whoever is signed in.
    Subscription crashUserTag;
};

// The synchronous first steps: the UI binding's settings and the base URL
// check. Throws InsecureBaseUrl when the build's base URL may not be used;
// nothing else runs then.
void prepareStartup();

// Everything after prepareStartup: token migration, stored language, tray
// labels, the container, the app root in the main window, and the session
// restore started without waiting for it.
QCoro::Task<std::unique_ptr<StartedApp>> startApp(QStringList args, PlatformServices &services);

}  // namespace quoven
