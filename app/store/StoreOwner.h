#pragma once

namespace quoven {

class ProviderContainer;

// Whether the signed-in user is the store's OWNER. Screens use it only to
// offer or hide what the server would refuse anyway.
bool isStoreOwner(ProviderContainer &container);

}  // namespace quoven
