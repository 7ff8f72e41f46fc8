#pragma once

#include "core/state/Providers.h"

namespace quoven {

class PlatformServices;
class SecureStore;
class PreferencesStore;

// The platform services registry the host filled. Start-up overrides it with
// the registry given to appMain; tests override it with one holding fakes.
// Without an override it is an empty registry whose services are harmless
// stand-ins.
extern const Provider<PlatformServices *> platformServicesProvider;

// Shortcuts into the registry for the services app-wide state needs.
extern const Provider<SecureStore *> secureStoreProvider;
extern const Provider<PreferencesStore *> preferencesStoreProvider;

}  // namespace quoven
