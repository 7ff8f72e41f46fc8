#pragma once

#include "core/platform/SecretBackend.h"

namespace quoven {

// Single items in the system credential store through QtKeychain: the
// Windows Credential Manager, or the Secret Service on Linux. QtKeychain's
// plain-file fallback stays off: secrets never land in a file.
class KeychainSecretBackend final : public SecretBackend
{
public:
    explicit KeychainSecretBackend(const QString &service);

    QCoro::Task<std::optional<QString>> readItem(QString key) override;
    QCoro::Task<> writeItem(QString key, QString value) override;
    QCoro::Task<> removeItem(QString key) override;

private:
    QString m_service;
};

}  // namespace quoven
