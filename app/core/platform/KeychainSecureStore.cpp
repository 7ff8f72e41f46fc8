/*
 * Builds the chunked store on a keychain backend that uses the app's service name.
 */
#include "core/platform/KeychainSecureStore.h"

#include "core/platform/KeychainSecretBackend.h"

namespace quoven {

KeychainSecureStore::KeychainSecureStore()
    : ChunkedSecretStore(std::make_shared<KeychainSecretBackend>(serviceName))
{
}

}  // namespace quoven
