#pragma once

#include "core/net/ApiClient.h"
#include "core/state/Providers.h"

#include <memory>

namespace quoven {

// The app's HTTP client: made on first read with the configured base URL,
// kept for the life of the container (sign-in and sign-out do not rebuild it).
extern const Provider<std::shared_ptr<ApiClient>> apiClientProvider;

}  // namespace quoven
