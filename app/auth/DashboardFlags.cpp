/*
 * Creates the dashboard flag, false at first and kept alive.
 */
#include "auth/DashboardFlags.h"

namespace quoven {

const StateProvider<bool> dashboardSeenProvider("dashboardSeen", [](Ref &) { return false; },
                                                ProviderLifetime::keepAlive);

}  // namespace quoven
