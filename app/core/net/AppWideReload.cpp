/*
 * Reading the provider only hands out the function; nothing reloads until it is called.
 */
#include "core/net/AppWideReload.h"

#include "core/refresh/AppResetList.h"

namespace quoven {

const Provider<AppWideReload> appWideReloadProvider(
    "appWideReload", [](Ref &) -> AppWideReload { return invalidateAllDataProviders; },
    ProviderLifetime::keepAlive);

}  // namespace quoven
