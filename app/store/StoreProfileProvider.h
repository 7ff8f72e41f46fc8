#pragma once

#include "core/state/Providers.h"
#include "store/StoreProfile.h"

namespace quoven {

// The current store's profile, kept for the session per store and in the
// app-wide reset list. While no store is chosen it sends nothing and never
// delivers a value: whoever watches it stays loading until a store comes.
// A failed request or an unreadable document becomes its error.
extern const AsyncProvider<StoreProfile> storeProfileProvider;

}  // namespace quoven
