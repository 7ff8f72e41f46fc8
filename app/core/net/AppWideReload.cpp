#include "core/net/AppWideReload.h"

#include "core/net/NetLog.h"

namespace quoven {

const Provider<AppWideReload> appWideReloadProvider(
    "appWideReload",
    [](Ref &) -> AppWideReload {
        return [](ProviderContainer &) { qCDebug(lcNet).noquote() << "[net] tải lại mọi danh sách"; };
    },
    ProviderLifetime::keepAlive);

}  // namespace quoven
