/*
 * Plays a secure store for tests, over either a plain hash or the real chunking. Each call is
 * logged, then may throw by its failure switch, and only then reaches the chunked store or the
 * hash, so a refused call changes no value.
 */
#include "support/fakes/FakeSecureStore.h"

#include "core/platform/ChunkedSecretStore.h"
#include "support/fakes/MemorySecretBackend.h"

namespace quoven::test {

FakeSecureStore::FakeSecureStore(Layout layout)
{
    if (layout == Layout::chunked) {
        // The backend is shared with the chunked store, so backend() shows the very items that
        // store writes.
        m_backend = std::make_shared<MemorySecretBackend>();
        m_chunked = std::make_unique<ChunkedSecretStore>(m_backend);
    }
}

// Defined here because the unique_ptr needs the complete ChunkedSecretStore, which the header only
// declares.
FakeSecureStore::~FakeSecureStore() = default;

std::optional<QString> FakeSecureStore::stored(const QString &key) const
{
    return m_values.contains(key) ? std::optional(m_values.value(key)) : std::nullopt;
}

// The fakes finish without suspending, so `this` and the key stay valid.
QCoro::Task<std::optional<QString>> FakeSecureStore::read(const QString &key)
{
    calls.append(QStringLiteral("read ") + key);
    if (m_failNextRead || m_readsFail) {
        // Cleared before the throw, so one failNextRead() refuses a single read.
        m_failNextRead = false;
        throw SecureStoreFailure(QStringLiteral("read refused (test): ") + key);
    }
    if (m_chunked)
        co_return co_await m_chunked->read(key);
    co_return stored(key);
}

QCoro::Task<> FakeSecureStore::write(const QString &key, const QString &value)
{
    calls.append(QStringLiteral("write ") + key);
    if (m_writesFail)
        throw SecureStoreFailure(QStringLiteral("write refused (test): ") + key);
    if (m_chunked)
        co_await m_chunked->write(key, value);
    else
        m_values.insert(key, value);
}

QCoro::Task<> FakeSecureStore::remove(const QString &key)
{
    calls.append(QStringLiteral("remove ") + key);
    if (m_removesFail)
        throw SecureStoreFailure(QStringLiteral("remove refused (test): ") + key);
    if (m_chunked)
        co_await m_chunked->remove(key);
    else
        m_values.remove(key);
}

}  // namespace quoven::test
