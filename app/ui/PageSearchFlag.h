#pragma once

#include "core/state/Providers.h"

namespace quoven {

class ProviderContainer;

// A page that keeps its own search field on narrow windows still wants the
// header's page search on wide ones: it turns the shared flag back on while it
// shows, and gives the flag back when it goes.
void turnPageSearchOn(ProviderContainer &container, const StateProvider<bool> *flag);

// For a page's destructor: the container may already be going, so a failure is
// tried once more on the next turn of the event loop and then forgotten.
void turnPageSearchOnAfterPage(ProviderContainer &container, const StateProvider<bool> *flag);

}  // namespace quoven
