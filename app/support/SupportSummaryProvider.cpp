/*
 * Loads the support summary of the current store and enters its provider on the app-wide reset
 * list.
 */
#include "support/SupportSummaryProvider.h"

#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "support/SupportRepository.h"

namespace quoven {

const AsyncProvider<SupportSummary> supportSummaryProvider(
    "supportSummary", [](Ref &ref) -> QCoro::Task<SupportSummary> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        // Returning here gives the empty summary before the repository is even looked up.
        if (storeId.isEmpty())
            co_return SupportSummary{};
        const std::shared_ptr<SupportRepository> repository = ref.watch(supportRepositoryProvider);
        co_return co_await repository->fetchSupportSummary(storeId);
    });

namespace {
// Nothing uses this object by name; constructing it at program start is what enters the provider
// on the list.
const AppResetListEntry supportLists{&supportSummaryProvider};
}  // namespace

}  // namespace quoven
