/*
 * Checks the session as it stands at the call; with no signed-in user the answer is false.
 */
#include "store/StoreOwner.h"

#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"

namespace quoven {

bool isStoreOwner(ProviderContainer &container)
{
    const SessionState session = container.read(signedInUserProvider);
    return session.user && session.user->isOwner();
}

}  // namespace quoven
