/*
 * Fetches report replies by GET through a shared ApiClient and checks that the body is a JSON
 * object before handing it on. Unpaid orders are parsed into their summary here, while the other
 * two requests return the raw object for the caller to parse. Both repositories get their client
 * from apiClientProvider.
 */
#include "reports/ReportListsRepository.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "reports/ReportJson.h"
#include "reports/ReportPaths.h"
#include "core/session/SignedInUser.h"

namespace quoven {

const Provider<std::shared_ptr<ReportListsRepository>> reportListsRepositoryProvider(
    "reportListsRepository",
    [](Ref &ref) { return std::make_shared<ReportListsRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

ReportListsRepository::ReportListsRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<UnpaidOrdersSummary> ReportListsRepository::fetchUnpaidOrders(QString storeId)
{
    // The local copy keeps the client alive while the request is suspended, even if this
    // repository is destroyed meanwhile.
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(unpaidOrdersPath(storeId));
    if (!reply.json.isObject())
        throw RecordParseFailure("unpaid orders: reply is not an object");
    co_return UnpaidOrdersSummary::fromJson(reply.object());
}

// The parameters are taken by value so that they live in the coroutine's frame; `what` is still
// needed after the request.
QCoro::Task<QJsonObject> ReportListsRepository::fetchObject(QString path, QueryItems query, QString what)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(path, query);
    // The temporary UTF-8 bytes last until the full expression ends, so the pointer stays valid
    // during the call.
    co_return requireReplyObject(reply.json, what.toUtf8().constData());
}

ReportsRepository::ReportsRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<QJsonObject> ReportsRepository::fetchReportJson(QString path, QueryItems query)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(path, query);
    co_return requireReplyObject(reply.json, "report");
}

const Provider<std::shared_ptr<ReportsRepository>> reportsRepositoryProvider(
    "reportsRepository",
    [](Ref &ref) { return std::make_shared<ReportsRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

}  // namespace quoven
