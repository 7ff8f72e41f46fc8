/*
 * Holds the refresh callbacks that pages register and the time of the last app-wide reload.
 * runRefreshers copies the callbacks out of the hub and hands the copy to awaitAll, which starts
 * them all before waiting for any. The free functions reach the one hub of a container through its
 * keep-alive provider.
 */
#include "core/refresh/RefreshHub.h"

#include "core/time/Clock.h"

#include <algorithm>

namespace quoven {

namespace {
constexpr qint64 refreshDueAfterMs = 30'000;

// Owns the snapshot for the whole wait: the callbacks (and a coroutine
// lambda's captures) must outlive their tasks.
QCoro::Task<> awaitAll(std::vector<RefreshHub::Refresher> refreshers)
{
    std::vector<QCoro::Task<>> running;
    std::exception_ptr firstFailure;
    running.reserve(refreshers.size());
    for (const auto &refresher : refreshers) {
        try {
            // Calling a refresher already starts its coroutine, so the reloads overlap. One that
            // throws before returning a task is noted, and the rest still start.
            running.push_back(refresher());
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    for (auto &task : running) {
        try {
            // Awaited in starting order; a failure here does not cut short the wait for the
            // others.
            co_await std::move(task);
        } catch (...) {
            // One error is reported: the first caught. An error thrown while starting therefore
            // comes before one from a task.
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}
}  // namespace

void RefreshHub::addRefresher(const void *key, Refresher refresher)
{
    // An empty callback is refused here, so awaitAll can call each entry without testing it.
    if (!refresher || hasRefresher(key))
        return;
    m_refreshers.emplace_back(key, std::move(refresher));
}

void RefreshHub::removeRefresher(const void *key)
{
    std::erase_if(m_refreshers, [key](const auto &entry) { return entry.first == key; });
}

bool RefreshHub::hasRefresher(const void *key) const
{
    return std::any_of(m_refreshers.cbegin(), m_refreshers.cend(),
                       [key](const auto &entry) { return entry.first == key; });
}

std::vector<RefreshHub::Refresher> RefreshHub::refreshers() const
{
    std::vector<Refresher> snapshot;
    snapshot.reserve(m_refreshers.size());
    for (const auto &entry : m_refreshers)
        snapshot.push_back(entry.second);
    return snapshot;
}

void RefreshHub::markRefreshed()
{
    m_lastRefreshAt = appClock().now();
}

bool RefreshHub::isRefreshDue() const
{
    if (!m_lastRefreshAt)
        return true;
    // After a reload at 100,000 ms, 129,999 is not yet due and 130,000 is. A clock set back gives
    // a negative age, which is not due either.
    return appClock().nowMs() - m_lastRefreshAt->toMSecsSinceEpoch() >= refreshDueAfterMs;
}

const Provider<std::shared_ptr<RefreshHub>> refreshHubProvider(
    "refreshHub", [](Ref &) { return std::make_shared<RefreshHub>(); }, ProviderLifetime::keepAlive);

std::shared_ptr<RefreshHub> refreshHubOf(ProviderContainer &container)
{
    return container.read(refreshHubProvider);
}

void markRefreshed(ProviderContainer &container)
{
    refreshHubOf(container)->markRefreshed();
}

bool isRefreshDue(ProviderContainer &container)
{
    return refreshHubOf(container)->isRefreshDue();
}

QCoro::Task<> runRefreshers(ProviderContainer &container)
{
    // The copy lets a page remove its refresher during the wait without disturbing the loop.
    return awaitAll(refreshHubOf(container)->refreshers());
}

}  // namespace quoven
