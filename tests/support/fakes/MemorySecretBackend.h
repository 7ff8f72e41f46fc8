#pragma once

#include "core/platform/SecretBackend.h"

#include <QMap>
#include <QStringList>

namespace quoven::test {

// Credential-store items in memory, refusing any item larger than the
// Windows credential store would take. Can play a store that is missing.
class MemorySecretBackend final : public SecretBackend
{
public:
    explicit MemorySecretBackend(qsizetype itemLimitBytes = 2560) : m_limit(itemLimitBytes) {}

    QCoro::Task<std::optional<QString>> readItem(QString key) override;
    QCoro::Task<> writeItem(QString key, QString value) override;
    QCoro::Task<> removeItem(QString key) override;

    // Every call fails with SecretBackendUnavailable, as with no keychain.
    void setUnavailable(bool on) { m_unavailable = on; }
    // Only writes fail so, as with a keychain service lacking a collection.
    void setWritesUnavailable(bool on) { m_writesUnavailable = on; }

    const QMap<QString, QString> &items() const { return m_items; }
    // "read K", "write K", "remove K", in call order.
    const QStringList &calls() const { return m_calls; }

private:
    void check(const char *operation, const QString &key, bool unavailable);

    qsizetype m_limit;
    bool m_unavailable = false;
    bool m_writesUnavailable = false;
    QMap<QString, QString> m_items;
    QStringList m_calls;
};

}  // namespace quoven::test
