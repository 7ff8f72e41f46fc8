#pragma once

#include "core/state/Providers.h"
#include "core/net/RequestOptions.h"
#include "store/StoreProfile.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <memory>

namespace quoven {

class ApiClient;

// "/stores/" + storeId + "/settings".
QString storeSettingsPath(const QString &storeId);

// The store-level requests. Holds only the app's HTTP client; every request
// builds its path from the store id it is given.
class StoreRepository
{
public:
    explicit StoreRepository(std::shared_ptr<ApiClient> client);

    // GET the settings document. Fails with HttpFailure, or with
    // RecordParseFailure when the reply is not an object or holds a value of
    // the wrong kind.
    QCoro::Task<StoreProfile> fetchProfile(QString storeId);

    // PATCH a whole or partial settings document; the reply body is not read.
    QCoro::Task<> patchSettings(QString storeId, RequestBody body);

    ApiClient &client() const { return *m_client; }

private:
    std::shared_ptr<ApiClient> m_client;
};

// The process's one store repository.
extern const Provider<std::shared_ptr<StoreRepository>> storeRepositoryProvider;

// Saves `body` (keys the server takes: see the settings screen and the set-up
// steps) for the store. Completes on a 2xx answer; any failure reaches the
// caller unchanged and nothing is retried. It does not reload the profile:
// the caller invalidates storeProfileProvider after a success.
QCoro::Task<> saveStoreSettings(std::shared_ptr<StoreRepository> repository, QString storeId, RequestBody body);

}  // namespace quoven
