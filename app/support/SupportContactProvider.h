#pragma once

#include "core/state/Providers.h"
#include "support/SupportContact.h"

namespace quoven {

// The support contact, fetched by its first watcher and kept for the rest of
// the process (not dropped when unwatched, not reloaded by app-wide resets
// or sign-in changes). Never fails: any failure gives the empty contact,
// which shows nothing, so it is neither shown nor logged.
extern const AsyncProvider<SupportContact> supportContactProvider;

}  // namespace quoven
