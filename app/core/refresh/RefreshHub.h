#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quoven {

// The refresh callbacks of the pages on screen, and the time of the last
// app-wide reload.
class RefreshHub
{
public:
    using Refresher = std::function<QCoro::Task<>()>;

    // A page adds its callback while it is shown, under a key of its own
    // (usually itself); a key already present is not added again.
    void addRefresher(const void *key, Refresher refresher);
    void removeRefresher(const void *key);
    bool hasRefresher(const void *key) const;
    // In the order they were added.
    std::vector<Refresher> refreshers() const;

    const std::optional<QDateTime> &lastRefreshAt() const { return m_lastRefreshAt; }
    // The last app-wide reload happened now.
    void markRefreshed();
    // No app-wide reload yet, or the last one is at least 30 s old.
    bool isRefreshDue() const;

private:
    std::vector<std::pair<const void *, Refresher>> m_refreshers;
    std::optional<QDateTime> m_lastRefreshAt;
};

extern const Provider<std::shared_ptr<RefreshHub>> refreshHubProvider;

std::shared_ptr<RefreshHub> refreshHubOf(ProviderContainer &container);
void markRefreshed(ProviderContainer &container);
bool isRefreshDue(ProviderContainer &container);

// Calls every refresher (a snapshot, in order) and completes when all have
// completed. A failure of one fails the wait, after all have been started
// and have finished.
QCoro::Task<> runRefreshers(ProviderContainer &container);

}  // namespace quoven
