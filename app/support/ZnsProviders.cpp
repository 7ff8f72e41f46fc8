/*
 * Loads the settings, one month's usage and the wallet of the current store through the
 * repository. Each loader watches the store id, waits while it is empty, and only then reads the
 * repository and sends its request.
 */
#include "support/ZnsProviders.h"

#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/net/RecordFields.h"
#include "support/ZnsRepository.h"

namespace quoven {

const AsyncProvider<ZnsSettings> znsSettingsProvider("znsSettings", [](Ref &ref) -> QCoro::Task<ZnsSettings> {
    storeScopedKeepAlive(ref);
    const QString storeId = ref.watch(currentStoreIdProvider);
    if (storeId.isEmpty())
        co_await UntilStoreChosen{ref};
    const std::shared_ptr<ZnsRepository> repository = ref.read(znsRepositoryProvider);
    co_return co_await repository->fetchZnsSettings(storeId);
});

const AsyncFamily<ZnsUsageMonth> znsUsageProvider(
    "znsUsage", [](Ref &ref, const QString &monthKey) -> QCoro::Task<ZnsUsageMonth> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_await UntilStoreChosen{ref};
        const std::shared_ptr<ZnsRepository> repository = ref.read(znsRepositoryProvider);
        co_return co_await repository->fetchZnsUsage(storeId, monthKey);
    });

const AsyncProvider<ZnsWallet> znsWalletProvider("znsWallet", [](Ref &ref) -> QCoro::Task<ZnsWallet> {
    storeScopedKeepAlive(ref);
    const QString storeId = ref.watch(currentStoreIdProvider);
    if (storeId.isEmpty())
        co_await UntilStoreChosen{ref};
    const std::shared_ptr<ZnsRepository> repository = ref.read(znsRepositoryProvider);
    co_return co_await repository->fetchZnsWallet(storeId);
});

namespace {
// Stands below the three providers it points at, since objects in one source file are initialised
// in the order of their definition.
const AppResetListEntry znsResetEntry{&znsSettingsProvider, &znsUsageProvider, &znsWalletProvider};
}  // namespace

QString znsTopUpWriteName(const QString &storeId)
{
    // Store "7" gives "zns.topUp|7", so top-ups of two different stores have different names and
    // do not block each other.
    return QStringLiteral("zns.topUp|") + storeId;
}

}  // namespace quoven
