/*
 * Gives app-wide state access to the platform services. The two store providers watch the registry
 * provider, so overriding that one redirects them as well.
 */
#include "core/session/ServiceProviders.h"

#include "core/platform/PlatformServices.h"

namespace quoven {

const Provider<PlatformServices *> platformServicesProvider(
    "platformServices",
    [](Ref &) {
        // Static, because the provider hands out a bare pointer that must outlive every container.
        static PlatformServices standIns;
        return &standIns;
    },
    ProviderLifetime::keepAlive);

const Provider<SecureStore *> secureStoreProvider(
    "secureStore", [](Ref &ref) { return &ref.watch(platformServicesProvider)->secureStore(); },
    ProviderLifetime::keepAlive);

const Provider<PreferencesStore *> preferencesStoreProvider(
    "preferencesStore", [](Ref &ref) { return &ref.watch(platformServicesProvider)->preferences(); },
    ProviderLifetime::keepAlive);

}  // namespace quoven
