/*
 * Ties the app's HTTP client to the reading ref's container and to apiBaseUrl().
 */
#include "core/net/ApiClientProvider.h"

#include "core/net/ApiBaseUrl.h"

namespace quoven {

const Provider<std::shared_ptr<ApiClient>> apiClientProvider(
    "apiClient", [](Ref &ref) { return ApiClient::createAppClient(ref.container(), apiBaseUrl()); },
    ProviderLifetime::keepAlive);

}  // namespace quoven
