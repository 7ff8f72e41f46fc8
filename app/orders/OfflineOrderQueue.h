#pragma once

#include "core/state/Providers.h"
#include "orders/OfflineOrder.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace quoven {

class ClockTimer;
class OfflineOrderFile;

// What screens see of the device queue.
struct OfflineQueueState
{
    QList<OfflineOrder> records;  // queue order
    bool offline = false;         // the server is believed unreachable
    bool sending = false;         // a replay runs
    bool loaded = false;          // the stored queue was read
    // Stored records found damaged at load and moved aside; the banner says
    // how many, since each was cash taken.
    int unreadable = 0;
    bool operator==(const OfflineQueueState &) const = default;
};

// One replay's outcome. `deferred`: the run stopped on an answer (or a
// silence) that means "later", so what is waiting was not sent.
struct OfflineSyncResult
{
    int sent = 0;
    int rejected = 0;
    int remaining = 0;  // waiting records of the store after the run
    bool offline = false;
    bool deferred = false;
    bool operator==(const OfflineSyncResult &) const = default;
};

int pendingCountForStore(const OfflineQueueState &state, const QString &storeId);
int rejectedCountForStore(const OfflineQueueState &state, const QString &storeId);
int otherStoreCount(const OfflineQueueState &state, const QString &storeId);
// Every record on the device, of every store, waiting or rejected: what a
// sign-out would leave behind unsent.
int unsyncedOfflineOrderCount(const OfflineQueueState &state);

// A change asked of a queue whose stored form could not be read.
class OfflineQueueNotLoaded : public std::runtime_error
{
public:
    OfflineQueueNotLoaded()
        : std::runtime_error("ban_ngoai_tuyen: kho đơn chờ chưa nạp được")
    {
    }
};

namespace detail {
// Coroutines parked until something happens once (the first load) or each
// time (a replay ends).
class OfflineWaiters
{
public:
    struct Awaiter
    {
        OfflineWaiters *list;
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<> handle) { list->m_handles.push_back(handle); }
        void await_resume() const noexcept {}
    };
    Awaiter wait(bool ready) { return Awaiter{this, ready}; }
    void resumeAll()
    {
        auto handles = std::exchange(m_handles, {});
        for (auto handle : handles)
            handle.resume();
    }

private:
    std::vector<std::coroutine_handle<>> m_handles;
};
}  // namespace detail

// The device queue of counter orders sold offline. It belongs to the device:
// it holds every store's records, survives sign-out and restarts, and sends
// only the current store's. Every change writes the file before it is
// published, and changes run one after another in the order asked.
class OfflineOrderQueue : public Notifier<OfflineQueueState>
{
public:
    using MenuOfflineFlag = std::function<void(bool)>;

    OfflineOrderQueue(ProviderContainer &container, std::shared_ptr<OfflineOrderFile> file,
                      MenuOfflineFlag setMenuOffline);
    ~OfflineOrderQueue() override;

    // Sends the current store's waiting records (with a key: only that
    // record, waiting or rejected). A call while a replay runs waits for that
    // replay and answers its result. Upload outcomes never fail it.
    QCoro::Task<OfflineSyncResult> replayOfflineOrders(QString key = {});

    // Drops any record with the same key and appends this one; the file is on
    // the disk when it completes. Then the app goes offline. Fails (and
    // nothing is saved) when the file cannot be written or the queue did not
    // load.
    QCoro::Task<> enqueueOfflineOrder(OfflineOrder record);
    QCoro::Task<> discardOfflineOrder(QString key);

    void markOffline();
    void markOnline();

    // Completes once the first load has ended, whatever its result.
    QCoro::Task<> whenLoaded();

    int retryCount() const { return m_retryCount; }
    // The delay the pending retry was armed with; none when no retry waits.
    std::optional<std::chrono::milliseconds> armedRetryDelay() const;

private:
    using Change = std::function<QList<OfflineOrder>(QList<OfflineOrder>)>;

    struct ReplayRun
    {
        bool done = false;
        OfflineSyncResult result;
        std::exception_ptr error;
        detail::OfflineWaiters waiters;
    };

    void load();
    // Every list change: wait for the first load, then apply, write and
    // publish in one step.
    QCoro::Task<> awaitLoadForChange();
    void applyChange(const Change &change);
    QCoro::Task<OfflineSyncResult> runReplay(QString key);
    void scheduleReplay(std::chrono::milliseconds delay);
    void cancelRetry();
    void setMenuOffline(bool offline);
    void publishOffline(bool offline);
    void publishSending(bool sending);
    QString currentStoreId() const;
    void checkAlive(const std::weak_ptr<bool> &alive) const;

    ProviderContainer *m_container;
    std::weak_ptr<bool> m_containerAlive;
    std::shared_ptr<OfflineOrderFile> m_file;
    MenuOfflineFlag m_setMenuOffline;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<QObject> m_context;
    std::unique_ptr<ClockTimer> m_retryTimer;
    std::optional<std::chrono::milliseconds> m_armedDelay;
    int m_retryCount = 0;
    bool m_loadEnded = false;
    detail::OfflineWaiters m_loadWaiters;
    std::shared_ptr<ReplayRun> m_running;
    Subscription m_storeListener;
    QString m_lastStoreId;
};

// Where the queue is kept: the queue file in the app's data folder.
extern const Provider<std::shared_ptr<OfflineOrderFile>> offlineQueueStorageProvider;
// Turns the offline menu copy's flag on and off: offline mode is one switch
// held by the menu copy and by the queue.
extern const Provider<OfflineOrderQueue::MenuOfflineFlag> offlineMenuFlagProvider;
// The device queue: global, not store-scoped, not in the reset list.
extern const NotifierProvider<OfflineOrderQueue> offlineOrderQueueProvider;

}  // namespace quoven
