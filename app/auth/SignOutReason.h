#pragma once

#include "core/state/Providers.h"

#include <QString>
#include <optional>

namespace quoven {

// Why the server ended the last session ("SESSION_REVOKED", …), shown on the
// sign-in page; none when there is nothing to tell.
extern const StateProvider<std::optional<QString>> lastSignOutReasonProvider;

}  // namespace quoven
