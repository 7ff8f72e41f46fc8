/*
 * Keeps secret items in a map and imitates a store's refusals. Each operation goes through check()
 * first, which logs it and may throw, so a refused call is still listed and the items stay as they
 * were.
 */
#include "support/fakes/MemorySecretBackend.h"

namespace quoven::test {

void MemorySecretBackend::check(const char *operation, const QString &key, bool unavailable)
{
    m_calls.append(QLatin1String(operation) + u' ' + key);
    if (unavailable)
        throw SecretBackendUnavailable(QStringLiteral("no keychain backend (test)"));
}

QCoro::Task<std::optional<QString>> MemorySecretBackend::readItem(QString key)
{
    check("read", key, m_unavailable);
    co_return m_items.contains(key) ? std::optional(m_items.value(key)) : std::nullopt;
}

QCoro::Task<> MemorySecretBackend::writeItem(QString key, QString value)
{
    check("write", key, m_unavailable || m_writesUnavailable);
    // The limit counts UTF-8 bytes, not characters: with 2560, a value of 1000 "ế" takes 3000
    // bytes and is refused, while exactly 2560 bytes pass.
    if (value.toUtf8().size() > m_limit)
        throw SecureStoreFailure(QStringLiteral("item too large for ") + key);
    m_items.insert(key, value);
    co_return;
}

QCoro::Task<> MemorySecretBackend::removeItem(QString key)
{
    check("remove", key, m_unavailable);
    m_items.remove(key);
    co_return;
}

}  // namespace quoven::test
