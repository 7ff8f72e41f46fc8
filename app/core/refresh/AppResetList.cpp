#include "core/refresh/AppResetList.h"

#include "core/refresh/RefreshHub.h"
#include "core/refresh/RefreshLog.h"

namespace quoven {

namespace {
// Filled during static initialisation of the app library, so it must exist
// before any registration runs.
QList<const ProviderBase *> &resetList()
{
    static QList<const ProviderBase *> list;
    return list;
}
}  // namespace

AppResetListEntry::AppResetListEntry(std::initializer_list<const ProviderBase *> providers)
{
    registerDataLists(providers);
}

void registerDataLists(std::initializer_list<const ProviderBase *> providers)
{
    auto &list = resetList();
    for (const ProviderBase *provider : providers) {
        if (provider && !list.contains(provider))
            list.append(provider);
    }
}

const QList<const ProviderBase *> &appResetList()
{
    return resetList();
}

void invalidateAllDataProviders(ProviderContainer &container)
{
    // One batch: a list reached from two invalidated providers reloads once.
    container.beginBatch();
    for (const ProviderBase *provider : appResetList())
        container.invalidateId(ProviderId{provider, {}});
    container.endBatch();
    markRefreshed(container);
    qCDebug(lcRefresh).noquote() << "[refresh] làm mới toàn bộ" << appResetList().size() << "danh sách";
}

QCoro::Task<> refreshAllProviders(ProviderContainer &container)
{
    invalidateAllDataProviders(container);
    return runRefreshers(container);
}

}  // namespace quoven
