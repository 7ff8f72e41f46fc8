#pragma once

#include "core/state/Providers.h"
#include "support/SupportContact.h"

namespace quoven {

// The support contact, fetched by its first watcher and kept for the rest of
// the process (not dropped when unwatched, not reloaded by app-wide resets
// or sign-in changes). Never fails: any failure gives the empty contact,
// which shows nothing, so it is neither shown nor logged.
extern const AsyncProvider<SupportContact> supportContactProvider;

// A load that gave no contact (the server was down, or answered nothing
// usable) is not kept as the answer: the next showing of a contact card
// calls this and the contact is asked for again. A loaded contact stays.
void askSupportContactAgainIfMissing(ProviderContainer &container);

}  // namespace quoven
