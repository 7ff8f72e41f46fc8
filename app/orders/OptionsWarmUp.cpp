/*
 * Runs the storing of dish options as a detached coroutine and decides when an incomplete run is
 * tried again. A run that ends without the cache reporting the store as warmed starts a
 * single-shot timer; the timer or the order queue coming back online then leads to resume(). The
 * coroutine may outlive this object, so it checks its guarded pointer after waiting before it
 * touches any member.
 */
#include "orders/OptionsWarmUp.h"

#include "core/refresh/DetachedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/time/Clock.h"
#include "menu/MenuProviders.h"
#include "menu/MenuRepository.h"
#include "menu/OfflineMenuCache.h"
#include "orders/OfflineOrderQueue.h"
#include "menu/OfflineMenuLog.h"

#include <algorithm>

namespace quoven {

std::chrono::seconds OptionsWarmUp::retryDelay(int attempt)
{
    // The clamp keeps the shift within 0 to 4. Attempt 0 waits 30 s and attempt 3 waits 240 s;
    // attempt 4 would give 480 s and is cut to 300 s.
    const int exponent = std::clamp(attempt, 0, 4);
    return std::min(std::chrono::seconds(30 << exponent), std::chrono::seconds(300));
}

OptionsWarmUp::OptionsWarmUp(ProviderContainer &container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{
    m_retry = appClock().createTimer(this);
    m_retry->setSingleShot(true);
    connect(m_retry, &ClockTimer::timeout, this, [this] { resume(); });
    // The starting value is read before listening, so the first notification is compared with a
    // real state and only a change from offline to online resumes.
    m_queueOffline = container.read(offlineOrderQueueProvider).offline;
    // The device queue knows first when the server answers again.
    listenWhileAlive(this, container, offlineOrderQueueProvider, [this](const OfflineQueueState &state) {
        const bool wasOffline = std::exchange(m_queueOffline, state.offline);
        if (wasOffline && !state.offline && isWaitingToResume())
            resume();
    });
}

OptionsWarmUp::~OptionsWarmUp() = default;

void OptionsWarmUp::warm(const QString &storeId, const QList<MenuItem> &items)
{
    if (storeId.isEmpty())
        return;
    // A repeated call must not start a second run beside the first or cut the back-off short.
    if (storeId == m_storeId && (m_running || isWaitingToResume()))
        return;
    const bool sameStore = storeId == m_storeId;
    m_storeId = storeId;
    m_items = items;
    if (!sameStore)
        m_attempt = 0;
    // A retry still pending from the previous store must not fire into this one.
    m_retry->stop();
    start();
}

bool OptionsWarmUp::isWaitingToResume() const
{
    return m_retry->isActive();
}

void OptionsWarmUp::resume()
{
    if (m_running || m_storeId.isEmpty())
        return;
    m_retry->stop();
    qCInfo(lcOfflineMenu).noquote() << "[ban-ngoai-tuyen] tiếp tục lưu tuỳ chọn món";
    start();
}

void OptionsWarmUp::start()
{
    m_running = true;
    QPointer<OptionsWarmUp> self(this);
    runDetached([self] { return run(self); }, QStringLiteral("[counter] lưu tuỳ chọn món"));
}

QCoro::Task<> OptionsWarmUp::run(QPointer<OptionsWarmUp> self)
{
    if (!self)
        co_return;
    ProviderContainer *c = &self->m_container;
    const std::weak_ptr<bool> alive = c->aliveToken();
    const QString storeId = self->m_storeId;
    const std::shared_ptr<OfflineMenuCache> cache = c->read(offlineMenuCacheProvider);
    QCoro::Task<> warming =
        warmItemOptionsForOffline(cache, c->read(menuRepositoryProvider), storeId, self->m_items);
    try {
        co_await std::move(warming);
    } catch (...) {
        // Left set, the flag would make resume() and later calls for the same store return at
        // once. No retry timer is started on this path.
        if (self)
            self->m_running = false;
        throw;
    }
    if (!self || alive.expired())
        co_return;
    self->m_running = false;
    if (self->m_storeId != storeId)
        co_return;
    // The cache, not the normal end of the run, decides whether the work is complete, because a
    // run can return with dishes still missing.
    if (cache->hasWarmedOptions(storeId)) {
        self->m_attempt = 0;
        co_return;
    }
    // Cut short (or the app is offline): later, or as soon as the queue
    // finds the server again.
    self->m_retry->start(retryDelay(self->m_attempt++));
}

}  // namespace quoven
