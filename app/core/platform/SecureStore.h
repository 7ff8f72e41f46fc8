#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace quoven {

// Secrets (tokens and the like) kept by the operating system's credential
// store. Every operation is asynchronous and may fail with SecureStoreFailure.
class SecureStore
{
public:
    virtual ~SecureStore() = default;

    // Resolves to none when nothing is stored under the key.
    virtual QCoro::Task<std::optional<QString>> read(const QString &key) = 0;
    virtual QCoro::Task<> write(const QString &key, const QString &value) = 0;
    // Removing a key that holds nothing succeeds.
    virtual QCoro::Task<> remove(const QString &key) = 0;
};

}  // namespace quoven
