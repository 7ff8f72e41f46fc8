#pragma once

#include "core/state/Providers.h"

#include <QDateTime>
#include <optional>

namespace quoven {

// The week the attendance grid last moved to (its Monday at local
// midnight), none until the user first moves. App-wide memory for the whole
// run: not tied to a store, not on the reset list, kept over sign-out, so
// the grid opens on the week the user left it at.
extern const StateProvider<std::optional<QDateTime>> attendanceWeekProvider;

}  // namespace quoven
