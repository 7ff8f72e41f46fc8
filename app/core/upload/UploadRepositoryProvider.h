#pragma once

#include "core/state/Providers.h"
#include "core/upload/UploadRepository.h"

namespace quoven {

// The upload service over the app's HTTP client.
extern const Provider<UploadRepository> uploadRepositoryProvider;

}  // namespace quoven
