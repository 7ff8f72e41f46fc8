#pragma once

#include "core/net/UrlTools.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace quoven {

class ApiClient;

// The requests under a store's HR base path ("/stores/{id}/hr", see
// hrBasePath). Every segment after the base goes through apiPath, so an id
// cannot change the shape of the path; query values go through the client's
// query encoding. Failures propagate.
class HrRepository
{
public:
    explicit HrRepository(std::shared_ptr<ApiClient> client);

    // GET base + segments; the reply list (a null or empty body reads as
    // empty). A reply that is not a list fails with RecordParseFailure.
    QCoro::Task<QJsonArray> getList(QString storeId, QStringList segments, QueryItems query = {});
    // GET base + segments; the reply object (a null or empty body reads as
    // an empty one). A reply that is not an object fails with
    // RecordParseFailure.
    QCoro::Task<QJsonObject> getObject(QString storeId, QStringList segments, QueryItems query = {});
    // POST base + segments with a JSON body; the answer is not read.
    QCoro::Task<> post(QString storeId, QStringList segments, QJsonObject body);

private:
    std::shared_ptr<ApiClient> m_client;
};

// The store's HR path with more segments after it.
QString hrPath(const QString &storeId, const QStringList &segments);

extern const Provider<std::shared_ptr<HrRepository>> hrRepositoryProvider;

// The contracts and documents that expire within 30 days: the length of
// GET "/expiring?days=30" under the HR base. 0 at once while no store is
// chosen; on the app-wide reset list.
extern const AsyncProvider<int> expiringDocsCountProvider;

}  // namespace quoven
