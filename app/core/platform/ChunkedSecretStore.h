#pragma once

#include "core/platform/SecretBackend.h"
#include "core/platform/SecureStore.h"

#include <memory>

namespace quoven {

// A SecureStore over a SecretBackend that keeps every item within the
// Windows credential store's limit of 2560 bytes, and that keeps secrets in
// memory for the run when the credential store is unreachable before it has
// ever worked (handed out a value or taken one). Never a file.
//
// Layout of a key K in the backend:
//   - a value of at most maxItemBytes UTF-8 bytes that does not begin with
//     chunkHeaderPrefix is stored as it is under K;
//   - any other value is cut into N parts of at most maxItemBytes bytes each,
//     never inside a UTF-8 sequence, stored under "K.1" … "K.N", and K holds
//     the header chunkHeaderPrefix + N.
// A write removes the parts beyond the new value's count; a removal drops K
// first (so the value vanishes at once for readers) and then its parts.
//
// Operations on the same key are not serialised here: callers that may write
// one key from two coroutines at once must order those writes themselves.
//
// The store's state is shared with its running operations, so destroying the
// store while one is suspended is safe.
class ChunkedSecretStore : public SecureStore
{
public:
    static constexpr qsizetype maxItemBytes = 2560;
    static inline const QString chunkHeaderPrefix = QStringLiteral("quoven-chunked:v1:");

    explicit ChunkedSecretStore(std::shared_ptr<SecretBackend> backend);
    ~ChunkedSecretStore() override;

    QCoro::Task<std::optional<QString>> read(const QString &key) override;
    QCoro::Task<> write(const QString &key, const QString &value) override;
    QCoro::Task<> remove(const QString &key) override;

    // True once the backend was found missing and secrets live in memory.
    bool isMemoryOnly() const;

    static QString chunkKey(const QString &key, int index);
    // The value cut into backend items, at UTF-8 sequence boundaries.
    static QStringList splitUtf8(const QString &value, qsizetype maxBytes);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace quoven
