/*
 * Loads the unpaid orders of the current store through the repository. The store id is watched, so
 * choosing another store runs the load again, whereas the repository is only read and starts no
 * reload by itself.
 */
#include "reports/UnpaidOrdersProvider.h"

#include "reports/ReportListsRepository.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"

namespace quoven {

const AsyncProvider<UnpaidOrdersSummary> unpaidOrdersProvider(
    "unpaidOrders", [](Ref &ref) -> QCoro::Task<UnpaidOrdersSummary> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_return UnpaidOrdersSummary{};
        const std::shared_ptr<ReportListsRepository> repository = ref.read(reportListsRepositoryProvider);
        co_return co_await repository->fetchUnpaidOrders(storeId);
    });

namespace {
const AppResetListEntry unpaidOrdersResetEntry{&unpaidOrdersProvider};
}  // namespace

}  // namespace quoven
