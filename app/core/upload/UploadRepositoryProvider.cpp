/*
 * Builds the upload repository from the client that apiClientProvider gives when this provider is
 * evaluated.
 */
#include "core/upload/UploadRepositoryProvider.h"

#include "core/net/ApiClientProvider.h"

namespace quoven {

const Provider<UploadRepository> uploadRepositoryProvider(
    "uploadRepository", [](Ref &ref) { return UploadRepository(ref.read(apiClientProvider)); });

}  // namespace quoven
