#pragma once

#include "core/platform/ChunkedSecretStore.h"

namespace quoven {

// The app's secure store: chunked items in the system credential store under
// the service name "Quoven Owner".
class KeychainSecureStore final : public ChunkedSecretStore
{
public:
    static inline const QString serviceName = QStringLiteral("Quoven Owner");

    KeychainSecureStore();
};

}  // namespace quoven
