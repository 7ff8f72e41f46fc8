#pragma once

#include "core/platform/SecureStore.h"

#include <QHash>
#include <QStringList>
#include <memory>

namespace quoven {
class ChunkedSecretStore;
}

namespace quoven::test {

class MemorySecretBackend;

// An in-memory secure store whose operations can be made to fail with
// SecureStoreFailure. With Layout::chunked, values go through the real
// chunking into a MemorySecretBackend, whose items a test can inspect.
class FakeSecureStore final : public SecureStore
{
public:
    enum class Layout { whole, chunked };

    explicit FakeSecureStore(Layout layout = Layout::whole);
    ~FakeSecureStore() override;

    QCoro::Task<std::optional<QString>> read(const QString &key) override;
    QCoro::Task<> write(const QString &key, const QString &value) override;
    QCoro::Task<> remove(const QString &key) override;

    void failNextRead() { m_failNextRead = true; }
    void setReadsFail(bool on) { m_readsFail = on; }
    void setWritesFail(bool on) { m_writesFail = on; }
    void setRemovesFail(bool on) { m_removesFail = on; }

    // Puts a value in place without recording a call (Layout::whole).
    void seed(const QString &key, const QString &value) { m_values.insert(key, value); }
    // What is stored under the key (Layout::whole).
    std::optional<QString> stored(const QString &key) const;
    const QHash<QString, QString> &values() const { return m_values; }
    // The items behind the chunking (Layout::chunked), else null.
    MemorySecretBackend *backend() const { return m_backend.get(); }

    // "read K", "write K", "remove K", in call order, failed calls included.
    QStringList calls;

private:
    std::shared_ptr<MemorySecretBackend> m_backend;
    std::unique_ptr<ChunkedSecretStore> m_chunked;
    QHash<QString, QString> m_values;
    bool m_failNextRead = false;
    bool m_readsFail = false;
    bool m_writesFail = false;
    bool m_removesFail = false;
};

}  // namespace quoven::test
