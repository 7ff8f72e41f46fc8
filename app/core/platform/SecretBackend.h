#pragma once

#include "core/platform/SecureStoreFailure.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace quoven {

// The credential store cannot be reached at all (no keychain service, no
// session bus, not implemented on this system), as opposed to refusing one
// operation.
class SecretBackendUnavailable : public SecureStoreFailure
{
public:
    using SecureStoreFailure::SecureStoreFailure;
};

// One item per key in a credential store, with no size handling of its own.
// Arguments are taken by value so that implementations may suspend safely.
class SecretBackend
{
public:
    virtual ~SecretBackend() = default;

    virtual QCoro::Task<std::optional<QString>> readItem(QString key) = 0;
    virtual QCoro::Task<> writeItem(QString key, QString value) = 0;
    // Removing a missing item succeeds.
    virtual QCoro::Task<> removeItem(QString key) = 0;
};

}  // namespace quoven
