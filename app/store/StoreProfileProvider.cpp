/*
 * Loads the chosen store's profile through the repository and enters the provider in the app-wide
 * reset list. The store id is watched, so choosing another store builds the value again.
 */
#include "store/StoreProfileProvider.h"

#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/net/RecordFields.h"
#include "store/StoreRepository.h"

namespace quoven {

const AsyncProvider<StoreProfile> storeProfileProvider("storeProfile", [](Ref &ref) -> QCoro::Task<StoreProfile> {
    storeScopedKeepAlive(ref);
    const QString storeId = ref.watch(currentStoreIdProvider);
    if (storeId.isEmpty())
        co_await UntilStoreChosen{ref};  // built again, and so asked, once a store is chosen
    // Read instead of watched: a change of the repository provider does not by itself load the
    // profile again.
    const std::shared_ptr<StoreRepository> repository = ref.read(storeRepositoryProvider);
    co_return co_await repository->fetchProfile(storeId);
});

namespace {
const AppResetListEntry storeProfileResetEntry{&storeProfileProvider};
}  // namespace

}  // namespace quoven
