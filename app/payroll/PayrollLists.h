#pragma once

#include "staff/HrRepository.h"

#include "core/net/UrlTools.h"
#include "core/refresh/StoreScopedLoad.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace quoven {

// The array under `arrayKey` of an object reply ("counts", "rules",
// "tiers"): nothing, or an object without the key or with null there, is
// []; anything but an array there fails with RecordParseFailure, and so
// does a reply that is no object (HrRepository::getObject).
QCoro::Task<QJsonArray> fetchPayrollObjectList(std::shared_ptr<HrRepository> repository, QString storeId,
                                               QStringList segments, QueryItems query, QString arrayKey);

template<class Value>
using PayrollFetch = QCoro::Task<Value> (*)(std::shared_ptr<HrRepository>, QString storeId);
template<class Value>
using PayrollKeyedFetch = QCoro::Task<Value> (*)(std::shared_ptr<HrRepository>, QString storeId, QString key);

// The body every payroll list shares (loadForChosenStore).
template<class Value>
QCoro::Task<Value> loadPayrollList(Ref &ref, PayrollFetch<Value> fetch)
{
    return loadForChosenStore<Value, HrRepository>(ref, hrRepositoryProvider, fetch);
}

// The same for a list keyed by one id (a period, a cycle): an empty key is
// an empty list at once, nothing sent (still loading while no store is
// chosen).
template<class Value>
QCoro::Task<Value> loadPayrollListOf(Ref &ref, const QString &key, PayrollKeyedFetch<Value> fetch)
{
    return loadForChosenStore<Value, HrRepository>(
        ref, hrRepositoryProvider, [key, fetch](std::shared_ptr<HrRepository> repository, QString storeId) {
            if (key.isEmpty())
                return nothingToLoad<Value>();
            return fetch(std::move(repository), std::move(storeId), key);
        });
}

}  // namespace quoven
