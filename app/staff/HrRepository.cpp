#include "staff/HrRepository.h"

#include "staff/Positions.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"
#include "core/net/RecordFields.h"

namespace quoven {

QString hrPath(const QString &storeId, const QStringList &segments)
{
    return hrBasePath(storeId) + apiPath(segments);
}

HrRepository::HrRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<QJsonArray> HrRepository::getList(QString storeId, QStringList segments, QueryItems query)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const QString path = hrPath(storeId, segments);
    const ApiReply reply = co_await client->get(path, query);
    // No list at all (a null or an empty body) is an empty one; a body that
    // is not JSON still fails below.
    const QByteArray bare = reply.body.trimmed();
    if (reply.json.isNull() || bare.isEmpty() || bare == "null")
        co_return QJsonArray();
    if (!reply.json.isArray())
        throw RecordParseFailure("hr list: reply is not an array");
    co_return reply.json.toArray();
}

QCoro::Task<> HrRepository::post(QString storeId, QStringList segments, QJsonObject body)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const QString path = hrPath(storeId, segments);
    co_await client->post(path, RequestBody(body));
}

const Provider<std::shared_ptr<HrRepository>> hrRepositoryProvider(
    "hrRepository", [](Ref &ref) { return std::make_shared<HrRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

namespace {

// Built outside the coroutine: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList expiringSegments()
{
    return {QStringLiteral("expiring")};
}

QueryItems expiringQuery()
{
    return {{QStringLiteral("days"), QStringLiteral("30")}};
}

QCoro::Task<int> fetchExpiringDocsCount(std::shared_ptr<HrRepository> repository, QString storeId)
{
    const QStringList segments = expiringSegments();
    const QueryItems query = expiringQuery();
    const QJsonArray list = co_await repository->getList(storeId, segments, query);
    co_return int(list.size());
}

QCoro::Task<int> noExpiringDocsWithoutStore()
{
    co_return 0;
}

}  // namespace

const AsyncProvider<int> expiringDocsCountProvider("expiringDocsCount", [](Ref &ref) -> QCoro::Task<int> {
    storeScopedKeepAlive(ref);
    const QString storeId = ref.watch(currentStoreIdProvider);
    if (storeId.isEmpty())
        return noExpiringDocsWithoutStore();
    return fetchExpiringDocsCount(ref.read(hrRepositoryProvider), storeId);
});

namespace {
const AppResetListEntry expiringDocsResetEntry{&expiringDocsCountProvider};
}  // namespace

}  // namespace quoven
