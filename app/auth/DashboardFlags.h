#pragma once

#include "core/state/Providers.h"

namespace quoven {

// Yes once a dashboard has shown its loaded summary in this session: later
// dashboards of the session show their figures, page and chart at once. Its
// sign-out listener drops it, so every session starts with no. (The chart's
// 7- or 30-day choice, which outlives sign-out, is the reports area's
// dashboardRangeToggleProvider.)
extern const StateProvider<bool> dashboardSeenProvider;

}  // namespace quoven
