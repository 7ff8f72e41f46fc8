#pragma once

#include "core/state/Providers.h"

#include <functional>

namespace quoven {

// The app-wide reload after a successful write: by default
// invalidateAllDataProviders (every list of the app-wide reset list).
// Tests override it to count reloads.
using AppWideReload = std::function<void(ProviderContainer &)>;
extern const Provider<AppWideReload> appWideReloadProvider;

}  // namespace quoven
