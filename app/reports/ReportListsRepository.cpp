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

QString ordersStorePath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"orders"});
}

QString orderPath(const QString &orderId)
{
    return apiPath({u"orders", orderId});
}

ReportListsRepository::ReportListsRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<QList<OrderSummary>> ReportListsRepository::fetchOrders(QString storeId, QString from, QString to,
                                                                     QString status)
{
    const std::shared_ptr<ApiClient> client = m_client;
    QueryItems query;
    if (!from.isEmpty())
        query.append({QStringLiteral("from"), from});
    if (!to.isEmpty())
        query.append({QStringLiteral("to"), to});
    if (!status.isEmpty())
        query.append({QStringLiteral("status"), status});
    const ApiReply reply = co_await client->get(ordersStorePath(storeId), query);
    if (!reply.json.isObject())
        throw RecordParseFailure("order list: reply is not an object");
    co_return orderSummariesFromReply(reply.object(), reply.body);
}

QCoro::Task<OrderDetail> ReportListsRepository::fetchOrderDetail(QString orderId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(orderPath(orderId));
    if (!reply.json.isObject())
        throw RecordParseFailure("order detail: reply is not an object");
    co_return OrderDetail::fromJson(reply.object());
}

QCoro::Task<UnpaidOrdersSummary> ReportListsRepository::fetchUnpaidOrders(QString storeId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(unpaidOrdersPath(storeId));
    if (!reply.json.isObject())
        throw RecordParseFailure("unpaid orders: reply is not an object");
    co_return UnpaidOrdersSummary::fromJson(reply.object());
}

QCoro::Task<QJsonObject> ReportListsRepository::fetchObject(QString path, QueryItems query, QString what)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(path, query);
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
