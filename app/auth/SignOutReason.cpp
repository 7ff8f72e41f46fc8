/*
 * Defines the shared sign-out reason, which begins as none.
 */
#include "auth/SignOutReason.h"

namespace quoven {

const StateProvider<std::optional<QString>> lastSignOutReasonProvider(
    "lastSignOutReason", [](Ref &) { return std::optional<QString>(); });

}  // namespace quoven
