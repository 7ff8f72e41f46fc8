#pragma once

#include "core/state/Providers.h"
#include "support/SupportChatRecords.h"

namespace quoven {

// The current store's support conversation at a glance; the empty summary
// while no store is chosen (nothing is asked). Kept for the session and on
// the app-wide reset list. Read by the chat screen and by the shell's
// attention bell and badge.
extern const AsyncProvider<SupportSummary> supportSummaryProvider;

}  // namespace quoven
