#include "core/platform/ChunkedSecretStore.h"

#include "core/platform/PlatformLog.h"

#include <QHash>
#include <QStringList>

namespace quoven {

namespace {

// Far above any real token; a larger count means the header is damaged.
constexpr int maxChunkCount = 1000;

}  // namespace

struct ChunkedSecretStore::State
{
    std::shared_ptr<SecretBackend> backend;
    // The backend has proved to work: it handed out a value or took one.
    // A read that finds nothing proves little: a Secret Service without a
    // usable collection answers reads and refuses every write.
    bool backendAnswered = false;
    bool memoryOnly = false;
    QHash<QString, QString> memory;

    // Called when the backend was unreachable. Until it has worked once,
    // the run goes on with secrets in memory (logged once); afterwards the
    // failure is the caller's.
    void fallBackOrRethrow(const SecretBackendUnavailable &failure)
    {
        if (backendAnswered)
            throw failure;
        if (!memoryOnly) {
            memoryOnly = true;
            qCWarning(lcPlatform).noquote()
                << "[auth] secure store unavailable (" + failure.message()
                       + "); secrets are kept in memory for this run only";
        }
    }

    std::optional<QString> fromMemory(const QString &key) const
    {
        return memory.contains(key) ? std::optional(memory.value(key)) : std::nullopt;
    }
};

namespace {

// The part count a stored head announces; 0 for a plain value or none.
int chunkCountOf(const QString &key, const std::optional<QString> &head)
{
    if (!head || !head->startsWith(ChunkedSecretStore::chunkHeaderPrefix))
        return 0;
    bool ok = false;
    const int count = head->mid(ChunkedSecretStore::chunkHeaderPrefix.size()).toInt(&ok);
    if (!ok || count < 1 || count > maxChunkCount)
        throw SecureStoreFailure(QStringLiteral("damaged chunk header under ") + key);
    return count;
}

// Like chunkCountOf, but a damaged header counts as no parts: the head is
// about to be replaced or removed, and its parts cannot be found anyway.
int chunkCountOrNone(const QString &key, const std::optional<QString> &head)
{
    try {
        return chunkCountOf(key, head);
    } catch (const SecureStoreFailure &) {
        return 0;
    }
}

bool fitsOneItem(const QString &value)
{
    return !value.startsWith(ChunkedSecretStore::chunkHeaderPrefix)
        && value.toUtf8().size() <= ChunkedSecretStore::maxItemBytes;
}

QCoro::Task<std::optional<QString>> readFromBackend(SecretBackend &backend, const QString &key)
{
    const std::optional<QString> head = co_await backend.readItem(key);
    const int count = chunkCountOf(key, head);
    if (count == 0)
        co_return head;

    QString joined;
    for (int i = 1; i <= count; ++i) {
        const std::optional<QString> part = co_await backend.readItem(ChunkedSecretStore::chunkKey(key, i));
        if (!part)
            throw SecureStoreFailure(QStringLiteral("missing part %1 of %2 under ").arg(i).arg(count) + key);
        joined += *part;
    }
    co_return joined;
}

QCoro::Task<> writeToBackend(SecretBackend &backend, const QString &key, const QString &value)
{
    const int oldCount = chunkCountOrNone(key, co_await backend.readItem(key));

    int newCount = 0;
    if (fitsOneItem(value)) {
        co_await backend.writeItem(key, value);
    } else {
        const QStringList parts = ChunkedSecretStore::splitUtf8(value, ChunkedSecretStore::maxItemBytes);
        newCount = int(parts.size());
        for (int i = 1; i <= newCount; ++i)
            co_await backend.writeItem(ChunkedSecretStore::chunkKey(key, i), parts.at(i - 1));
        // The header goes last so that it never announces parts not yet written.
        co_await backend.writeItem(key, ChunkedSecretStore::chunkHeaderPrefix + QString::number(newCount));
    }

    for (int i = newCount + 1; i <= oldCount; ++i)
        co_await backend.removeItem(ChunkedSecretStore::chunkKey(key, i));
}

QCoro::Task<> removeFromBackend(SecretBackend &backend, const QString &key)
{
    const std::optional<QString> head = co_await backend.readItem(key);
    if (!head)
        co_return;
    const int count = chunkCountOrNone(key, head);
    co_await backend.removeItem(key);
    for (int i = 1; i <= count; ++i)
        co_await backend.removeItem(ChunkedSecretStore::chunkKey(key, i));
}

using StatePtr = std::shared_ptr<ChunkedSecretStore::State>;

// Each operation holds the state (and through it the backend) for as long as
// it runs; the helpers above only borrow them from here.
QCoro::Task<std::optional<QString>> readValue(StatePtr state, QString key)
{
    if (!state->memoryOnly) {
        try {
            std::optional<QString> value = co_await readFromBackend(*state->backend, key);
            if (value)
                state->backendAnswered = true;
            co_return value;
        } catch (const SecretBackendUnavailable &failure) {
            state->fallBackOrRethrow(failure);
        }
    }
    co_return state->fromMemory(key);
}

QCoro::Task<> writeValue(StatePtr state, QString key, QString value)
{
    if (!state->memoryOnly) {
        try {
            co_await writeToBackend(*state->backend, key, value);
            state->backendAnswered = true;
            co_return;
        } catch (const SecretBackendUnavailable &failure) {
            state->fallBackOrRethrow(failure);
        }
    }
    state->memory.insert(key, value);
}

QCoro::Task<> removeValue(StatePtr state, QString key)
{
    if (!state->memoryOnly) {
        try {
            co_await removeFromBackend(*state->backend, key);
            co_return;
        } catch (const SecretBackendUnavailable &failure) {
            state->fallBackOrRethrow(failure);
        }
    }
    state->memory.remove(key);
}

}  // namespace

ChunkedSecretStore::ChunkedSecretStore(std::shared_ptr<SecretBackend> backend)
    : m_state(std::make_shared<State>())
{
    m_state->backend = std::move(backend);
}

ChunkedSecretStore::~ChunkedSecretStore() = default;

QCoro::Task<std::optional<QString>> ChunkedSecretStore::read(const QString &key)
{
    return readValue(m_state, key);
}

QCoro::Task<> ChunkedSecretStore::write(const QString &key, const QString &value)
{
    return writeValue(m_state, key, value);
}

QCoro::Task<> ChunkedSecretStore::remove(const QString &key)
{
    return removeValue(m_state, key);
}

bool ChunkedSecretStore::isMemoryOnly() const
{
    return m_state->memoryOnly;
}

QString ChunkedSecretStore::chunkKey(const QString &key, int index)
{
    return key + u'.' + QString::number(index);
}

QStringList ChunkedSecretStore::splitUtf8(const QString &value, qsizetype maxBytes)
{
    const QByteArray bytes = value.toUtf8();
    QStringList parts;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = std::min(start + maxBytes, bytes.size());
        // Step back over continuation bytes (10xxxxxx) so no part ends inside a sequence.
        const auto continues = [&bytes](qsizetype at) {
            return at < bytes.size() && (static_cast<uchar>(bytes.at(at)) & 0xC0) == 0x80;
        };
        while (end > start && continues(end))
            --end;
        if (end == start) {  // a limit below one sequence: keep the sequence whole
            end = start + 1;
            while (continues(end))
                ++end;
        }
        parts.append(QString::fromUtf8(bytes.constData() + start, end - start));
        start = end;
    }
    return parts;
}

}  // namespace quoven
