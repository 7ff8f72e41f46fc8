/*
 * Defines the desktop handle's provider, which starts as a null pointer, and answers the biometric
 * question through the app-lock service, if present.
 */
#include "shell/home/ShellSources.h"

#include "auth/AppLockService.h"

namespace quoven {

const StateProvider<std::shared_ptr<DesktopShellHandle>> desktopShellProvider(
    "desktopShell", [](Ref &) { return std::shared_ptr<DesktopShellHandle>(); });

bool biometricSupported(ProviderContainer &container)
{
    const auto service = container.read(appLockServiceProvider);
    return service && service->isBiometricAvailable();
}

}  // namespace quoven
