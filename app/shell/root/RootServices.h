#pragma once

#include "core/state/ProviderContainer.h"

class QObject;

namespace quoven {

class AppRouter;

// The app root's start-up after its first frame, in this order: the system
// status follows the sign-in status (now and on every change); the system
// status starts; both notification services open their routes through
// openRouteFromNotification; the toast notifier and the push service are
// initialised (failures are logged); every signed-in user gets this PC's
// desk channel registered. Listeners live as long as `owner`.
void startRootServices(ProviderContainer &container, AppRouter &router, QObject *owner);

}  // namespace quoven
