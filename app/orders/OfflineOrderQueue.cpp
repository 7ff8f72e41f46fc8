/*
 * Keeps the offline orders in a published state backed by a file, and uploads the current store's
 * waiting ones in turn. The constructor queues the first load; changes and replays wait until it
 * has ended. List changes go through applyChange, which writes the file before publishing. A
 * single timer drives the automatic replays: a finished load, a store change, a switch of the
 * offline mode and a stopped or failed run can each arm it. Coroutines hold a weak token of
 * m_alive and test it after waiting, because the queue may be gone by then.
 */
#include "orders/OfflineOrderQueue.h"

#include "menu/OfflineMenuCache.h"

#include "core/errors/ErrorTypeName.h"
#include "core/net/ApiClientProvider.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/time/Clock.h"
#include "orders/OfflineOrderFile.h"
#include "orders/OfflineOrderLog.h"
#include "orders/OfflineOrderUpload.h"

#include <QSet>

namespace quoven {

// Rejected records are left out, so a store that has only refused orders never arms an automatic
// replay.
int pendingCountForStore(const OfflineQueueState &state, const QString &storeId)
{
    return int(std::count_if(state.records.cbegin(), state.records.cend(), [&storeId](const OfflineOrder &r) {
        return r.storeId == storeId && r.isWaiting();
    }));
}

int rejectedCountForStore(const OfflineQueueState &state, const QString &storeId)
{
    return int(std::count_if(state.records.cbegin(), state.records.cend(), [&storeId](const OfflineOrder &r) {
        return r.storeId == storeId && r.isRejected();
    }));
}

int otherStoreCount(const OfflineQueueState &state, const QString &storeId)
{
    return int(std::count_if(state.records.cbegin(), state.records.cend(),
                             [&storeId](const OfflineOrder &r) { return r.storeId != storeId; }));
}

int unsyncedOfflineOrderCount(const OfflineQueueState &state)
{
    return int(state.records.size());
}

// Kept alive because the file object remembers in memory which unreadable texts it still has to
// move; a fresh one would start without that and not refuse writes.
const Provider<std::shared_ptr<OfflineOrderFile>> offlineQueueStorageProvider(
    "offlineQueueStorage",
    [](Ref &) { return std::make_shared<OfflineOrderFile>(OfflineOrderFile::defaultFolder()); },
    ProviderLifetime::keepAlive);

const Provider<OfflineOrderQueue::MenuOfflineFlag> offlineMenuFlagProvider(
    "offlineMenuFlag",
    [](Ref &ref) {
        // The menu copy answers from disk while this flag is up.
        std::shared_ptr<OfflineMenuCache> cache = ref.read(offlineMenuCacheProvider);
        // The captured shared pointer keeps the menu copy alive for as long as this function
        // exists.
        return OfflineOrderQueue::MenuOfflineFlag([cache](bool offline) {
            if (cache)
                cache->setOffline(offline);
        });
    },
    ProviderLifetime::keepAlive);

const NotifierProvider<OfflineOrderQueue> offlineOrderQueueProvider(
    "offlineOrderQueue",
    [](Ref &ref) {
        return std::make_unique<OfflineOrderQueue>(ref.container(), ref.read(offlineQueueStorageProvider),
                                                   ref.read(offlineMenuFlagProvider));
    },
    ProviderLifetime::keepAlive);

OfflineOrderQueue::OfflineOrderQueue(ProviderContainer &container, std::shared_ptr<OfflineOrderFile> file,
                                     MenuOfflineFlag setMenuOffline)
    : Notifier<OfflineQueueState>(OfflineQueueState{})
    , m_container(&container)
    , m_containerAlive(container.aliveToken())
    , m_file(std::move(file))
    , m_setMenuOffline(std::move(setMenuOffline))
    , m_context(std::make_unique<QObject>())
{
    m_lastStoreId = container.read(currentStoreIdProvider);
    // Choosing a store with waiting records sends them at once.
    m_storeListener = container.listen(currentStoreIdProvider, [this](const QString &storeId) {
        // The stored id is updated before the test, so a repeated notification of the same store
        // arms nothing. Before the load has ended the list is empty and this finds no records;
        // load() makes the same check itself for that case.
        const QString previous = std::exchange(m_lastStoreId, storeId);
        if (storeId != previous && !storeId.isEmpty() && pendingCountForStore(state(), storeId) > 0)
            scheduleReplay(std::chrono::milliseconds(0));
    });
    // Read after the build, so the provider exists before the state moves.
    const std::weak_ptr<bool> alive = m_alive;
    // With m_context as the receiver, Qt drops the queued call if the queue is destroyed before
    // the event loop reaches it.
    QMetaObject::invokeMethod(
        m_context.get(),
        [this, alive] {
            if (!alive.expired())
                load();
        },
        Qt::QueuedConnection);
}

OfflineOrderQueue::~OfflineOrderQueue()
{
    *m_alive = false;
    cancelRetry();
}

// When the read throws, `loaded` stays false and the list stays empty. Changes then fail with
// OfflineQueueNotLoaded, so a file that could not be read is never replaced by a nearly empty
// list.
void OfflineOrderQueue::load()
{
    try {
        const OfflineQueueRead read = m_file->read();
        OfflineQueueState next = state();
        next.records = read.records;
        next.unreadable = read.unreadable;
        next.loaded = true;
        setState(next);
        if (read.unreadable > 0) {
            qCWarning(lcOfflineQueue).noquote()
                << "[ban-ngoai-tuyen]" << read.unreadable << "đơn chờ không đọc được, đã chuyển sang tệp hỏng";
        }
    } catch (const OfflineQueueReadFailure &e) {
        qCWarning(lcOfflineQueue).noquote() << "[ban-ngoai-tuyen] không nạp được kho đơn chờ:" << e.what();
    } catch (const std::exception &e) {
        qCWarning(lcOfflineQueue).noquote() << "[ban-ngoai-tuyen] nạp kho đơn chờ hỏng:" << errorTypeName(e) << e.what();
    }
    // Set after a failed read too, and before the waiters resume: a later wait() then passes
    // straight through instead of parking a coroutine that nothing would wake.
    m_loadEnded = true;
    // A resumed coroutine runs inside resumeAll() and may lead to the queue's destruction, so the
    // token is taken first and tested before any member is used again.
    const std::weak_ptr<bool> alive = m_alive;
    m_loadWaiters.resumeAll();
    if (alive.expired())
        return;
    if (state().loaded && pendingCountForStore(state(), currentStoreId()) > 0)
        scheduleReplay(std::chrono::milliseconds(0));
}

QCoro::Task<> OfflineOrderQueue::whenLoaded()
{
    const std::weak_ptr<bool> alive = m_alive;
    co_await m_loadWaiters.wait(m_loadEnded);
    checkAlive(alive);
}

// Takes the token the caller made before it suspended. That one is tested first, so
// m_containerAlive is not read once the queue is gone.
void OfflineOrderQueue::checkAlive(const std::weak_ptr<bool> &alive) const
{
    if (alive.expired() || m_containerAlive.expired())
        throw ProviderDisposed();
}

// The container is held by raw pointer, so its token is tested before each read here; without a
// container the id is empty.
QString OfflineOrderQueue::currentStoreId() const
{
    if (m_containerAlive.expired())
        return {};
    return m_container->read(currentStoreIdProvider);
}

QCoro::Task<> OfflineOrderQueue::awaitLoadForChange()
{
    const std::weak_ptr<bool> alive = m_alive;
    // Waiters resume in the order they came, so changes asked before the load
    // run in that order; after it each change runs whole in one step (the
    // write is synchronous), so two never interleave.
    co_await m_loadWaiters.wait(m_loadEnded);
    checkAlive(alive);
    if (!state().loaded)
        throw OfflineQueueNotLoaded();
}

// The change works on a copy of the list. Nothing here suspends, so the list handed to the change
// is still the current one when the result is written and published. The loaded test is repeated
// because runReplay calls this without awaitLoadForChange.
void OfflineOrderQueue::applyChange(const Change &change)
{
    if (!state().loaded)
        throw OfflineQueueNotLoaded();
    const QList<OfflineOrder> records = change(state().records);
    m_file->write(records);  // throws: nothing is published
    OfflineQueueState next = state();
    next.records = records;
    setState(next);
}

QCoro::Task<> OfflineOrderQueue::enqueueOfflineOrder(OfflineOrder record)
{
    const OfflineOrder added = record;
    co_await awaitLoadForChange();
    applyChange([&added](QList<OfflineOrder> records) {
        // An order saved again under its key replaces the earlier one and moves to the end: A, B
        // plus a new A becomes B, A.
        records.removeIf([&added](const OfflineOrder &r) { return r.key == added.key; });
        records.append(added);
        return records;
    });
    // Reached only when the write succeeded; an exception from it leaves the offline mode and the
    // retry timer untouched.
    markOffline();
}

// Removes waiting and rejected records alike. An unknown key is no error: the unchanged list is
// simply written again.
QCoro::Task<> OfflineOrderQueue::discardOfflineOrder(QString key)
{
    const QString gone = key;
    co_await awaitLoadForChange();
    applyChange([&gone](QList<OfflineOrder> records) {
        records.removeIf([&gone](const OfflineOrder &r) { return r.key == gone; });
        return records;
    });
}

void OfflineOrderQueue::setMenuOffline(bool offline)
{
    if (m_setMenuOffline)
        m_setMenuOffline(offline);
}

void OfflineOrderQueue::publishOffline(bool offline)
{
    if (state().offline == offline)
        return;
    OfflineQueueState next = state();
    next.offline = offline;
    setState(next);
}

void OfflineOrderQueue::publishSending(bool sending)
{
    OfflineQueueState next = state();
    next.sending = sending;
    setState(next);
}

// Uses the retry count without raising it; only a stopped or failed replay does that. Several
// orders saved in a row at count 0 therefore each restart the same 5 second wait.
void OfflineOrderQueue::markOffline()
{
    setMenuOffline(true);
    publishOffline(true);
    scheduleReplay(offlineRetryDelay(m_retryCount));
}

// The count is reset before a replay is armed, so if that replay stops again the waits start over
// at 5 seconds.
void OfflineOrderQueue::markOnline()
{
    setMenuOffline(false);
    m_retryCount = 0;
    publishOffline(false);
    if (pendingCountForStore(state(), currentStoreId()) > 0)
        scheduleReplay(std::chrono::milliseconds(0));
}

void OfflineOrderQueue::cancelRetry()
{
    if (m_retryTimer)
        m_retryTimer->stop();
    m_armedDelay.reset();
}

std::optional<std::chrono::milliseconds> OfflineOrderQueue::armedRetryDelay() const
{
    if (!m_retryTimer || !m_retryTimer->isActive())
        return std::nullopt;
    return m_armedDelay;
}

// There is one single-shot timer, made on first use, and every call replaces the delay that was
// pending. The latest call wins, even when its delay is the longer one.
void OfflineOrderQueue::scheduleReplay(std::chrono::milliseconds delay)
{
    if (!m_retryTimer) {
        m_retryTimer.reset(appClock().createTimer());
        m_retryTimer->setSingleShot(true);
        const std::weak_ptr<bool> alive = m_alive;
        OfflineOrderQueue *self = this;
        QObject::connect(m_retryTimer.get(), &ClockTimer::timeout, m_context.get(), [alive, self] {
            if (alive.expired())
                return;
            self->m_armedDelay.reset();
            runDetached(
                [alive, self]() -> QCoro::Task<> {
                    // Tested again inside the task, so its body does not depend on when
                    // runDetached starts it.
                    if (alive.expired())
                        co_return;
                    co_await self->replayOfflineOrders();
                },
                QStringLiteral("[ban-ngoai-tuyen] gửi lại đơn chờ"));
        });
    }
    m_retryTimer->stop();
    m_armedDelay = delay;
    m_retryTimer->start(delay);
}

QCoro::Task<OfflineSyncResult> OfflineOrderQueue::replayOfflineOrders(QString key)
{
    // Two replays never overlap: a second caller waits for the running one
    // and gets its result, rather than an empty "nothing happened".
    if (m_running) {
        // This copy keeps the run alive after its owner has reset m_running. The key of a joining
        // caller is not used: it gets the outcome of the run already under way.
        const std::shared_ptr<ReplayRun> running = m_running;
        co_await running->waiters.wait(running->done);
        if (running->error)
            std::rethrow_exception(running->error);
        co_return running->result;
    }
    const std::weak_ptr<bool> alive = m_alive;
    const auto run = std::make_shared<ReplayRun>();
    // Set before the first suspension, so a call arriving while this one waits joins it instead of
    // starting a second run.
    m_running = run;
    try {
        run->result = co_await runReplay(key);
    } catch (...) {
        // The error is kept in the run, so the first caller and those who joined all rethrow the
        // same one.
        run->error = std::current_exception();
    }
    // Cleared before the waiters resume, so one that asks for another replay starts a new run
    // instead of joining the finished one.
    if (!alive.expired())
        m_running.reset();
    run->done = true;
    run->waiters.resumeAll();
    if (run->error)
        std::rethrow_exception(run->error);
    co_return run->result;
}

QCoro::Task<OfflineSyncResult> OfflineOrderQueue::runReplay(QString key)
{
    const std::weak_ptr<bool> alive = m_alive;
    co_await m_loadWaiters.wait(m_loadEnded);
    checkAlive(alive);
    const QString storeId = currentStoreId();
    const QString onlyKey = key;
    if (storeId.isEmpty())
        co_return OfflineSyncResult{};

    // This run replaces the pending retry and arms the next one itself if it has to stop.
    cancelRetry();
    publishSending(true);
    OfflineSyncResult result;
    bool stoppedForLater = false;
    try {
        // A snapshot, one record per key: a record enqueued again while this
        // run sends is not sent twice by it.
        QList<OfflineOrder> candidates;
        QSet<QString> keys;
        for (const OfflineOrder &record : state().records) {
            if (record.storeId != storeId || keys.contains(record.key))
                continue;
            // Without a key, refused records are skipped, so automatic runs do not repeat them;
            // naming the key is how one is sent again.
            if (onlyKey.isEmpty() ? record.isWaiting() : record.key == onlyKey) {
                candidates << record;
                keys.insert(record.key);
            }
        }
        const std::shared_ptr<ApiClient> client = m_container->read(apiClientProvider);
        // With no order to send, a health probe decides whether the offline mode can end. A failed
        // probe counts as a stop, so the next probe gets armed.
        if (candidates.isEmpty() && state().offline) {
            result.offline = !(co_await isServerReachable(client));
            checkAlive(alive);
            stoppedForLater = result.offline;
        }
        for (const OfflineOrder &candidate : std::as_const(candidates)) {
            const UploadOutcome outcome = co_await uploadOfflineOrder(client, candidate);
            checkAlive(alive);
            const QString candidateKey = candidate.key;
            if (std::holds_alternative<UploadAccepted>(outcome)) {
                // The removal works on the current list, not on the snapshot, so orders with other
                // keys that were added during the upload are kept.
                applyChange([&candidateKey](QList<OfflineOrder> records) {
                    records.removeIf([&candidateKey](const OfflineOrder &r) { return r.key == candidateKey; });
                    return records;
                });
                ++result.sent;
            } else if (const auto *rejected = std::get_if<UploadRejected>(&outcome)) {
                const UploadRejected refusal = *rejected;
                // A refused record stays in the file with the server's code and message, and the
                // loop goes on to the next one.
                applyChange([&candidateKey, &refusal](QList<OfflineOrder> records) {
                    for (OfflineOrder &r : records) {
                        if (r.key == candidateKey) {
                            r.errorCode = refusal.code;
                            r.errorMessage = refusal.message;
                            ++r.sendCount;
                        }
                    }
                    return records;
                });
                ++result.rejected;
                qCInfo(lcOfflineQueue).noquote()
                    << "[ban-ngoai-tuyen] máy chủ từ chối đơn" << candidate.tempCode << refusal.code;
            } else {
                result.offline = std::get<UploadDeferred>(outcome).offline;
                stoppedForLater = true;
                applyChange([&candidateKey](QList<OfflineOrder> records) {
                    for (OfflineOrder &r : records) {
                        if (r.key == candidateKey)
                            ++r.sendCount;
                    }
                    return records;
                });
                // The candidates after this one are left unsent, with their sendCount unchanged.
                break;
            }
        }
    } catch (...) {
        if (!alive.expired()) {
            publishSending(false);
            // A failed write (the server may have taken a record the file
            // still holds) must not end the automatic retries: the record is
            // sent again later with its same key.
            if (!m_containerAlive.expired()) {
                scheduleReplay(offlineRetryDelay(m_retryCount));
                ++m_retryCount;
            }
        }
        throw;
    }
    publishSending(false);
    if (stoppedForLater) {
        // A stop does not always mean offline: after a 429 answer `offline` is false, so offline
        // mode ends while the retry is still armed.
        setMenuOffline(result.offline);
        publishOffline(result.offline);
        scheduleReplay(offlineRetryDelay(m_retryCount));
        // Raised after the delay was taken from it: the first stop waits 5 seconds, the second 10.
        ++m_retryCount;
    } else {
        setMenuOffline(false);
        m_retryCount = 0;
        publishOffline(false);
    }
    result.deferred = stoppedForLater;
    // Counts the current list for the store the run began with, so orders added meanwhile are
    // included and a store switch does not change the meaning.
    result.remaining = pendingCountForStore(state(), storeId);
    co_return result;
}

}  // namespace quoven
