#pragma once

#include "core/state/Providers.h"

#include <functional>

namespace quoven {

// The app-wide reload after a successful write: invalidates every list of
// the app-wide reset list.
using AppWideReload = std::function<void(ProviderContainer &)>;
extern const Provider<AppWideReload> appWideReloadProvider;

}  // namespace quoven
