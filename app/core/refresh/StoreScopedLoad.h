#pragma once

#include "core/net/RecordFields.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>

namespace quoven {

// The body a store's list provider shares: the value is kept while signed
// in (dropped at sign-out or a change of store), stays loading while no
// store is chosen (nothing sent; choosing one builds it again), then `load`
// runs with the repository and the store id. `load` is a stored function,
// never a temporary inside the co_await.
template<class Value, class Repository>
QCoro::Task<Value> loadForChosenStore(Ref &ref, const Provider<std::shared_ptr<Repository>> &repositories,
                                      std::function<QCoro::Task<Value>(std::shared_ptr<Repository>, QString)> load)
{
    storeScopedKeepAlive(ref);
    const QString storeId = ref.watch(currentStoreIdProvider);
    if (storeId.isEmpty())
        co_await UntilStoreChosen{ref};
    const std::shared_ptr<Repository> repository = ref.read(repositories);
    Value value = co_await load(repository, storeId);
    co_return value;
}

// A finished load of nothing, for a key that sends no request.
template<class Value>
QCoro::Task<Value> nothingToLoad()
{
    co_return Value{};
}

}  // namespace quoven
