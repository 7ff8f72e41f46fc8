#pragma once

#include "reports/UnpaidOrders.h"
#include "core/state/Providers.h"

namespace quoven {

// The store's unpaid-orders report, kept for the session per store; the
// empty report while no store is chosen. Listed in the app-wide reset list.
extern const AsyncProvider<UnpaidOrdersSummary> unpaidOrdersProvider;

}  // namespace quoven
