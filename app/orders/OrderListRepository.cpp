/*
 * Sends the two order reads, a store's list and one order in full, and turns the replies into
 * records. Each request builds its path, awaits the client and checks that the reply is a JSON
 * object before the record readers see it. A caller therefore gets complete records or an
 * exception.
 */
#include "orders/OrderListRepository.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/session/SignedInUser.h"

namespace quoven {

const Provider<std::shared_ptr<OrderListRepository>> orderListRepositoryProvider(
    "orderListRepository",
    [](Ref &ref) { return std::make_shared<OrderListRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

QString ordersStorePath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"orders"});
}

QString orderPath(const QString &orderId)
{
    return apiPath({u"orders", orderId});
}

OrderListRepository::OrderListRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<QList<OrderSummary>> OrderListRepository::fetchOrders(QString storeId, QString from, QString to,
                                                                   QString status)
{
    // The coroutine holds its own share of the client, which keeps it alive while the request
    // waits even if the repository is destroyed meanwhile.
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
    // The bytes go along with the parsed object so that plain fields need no lookup in it.
    co_return orderSummariesFromReply(reply.object(), reply.body);
}

QCoro::Task<OrderDetail> OrderListRepository::fetchOrderDetail(QString orderId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(orderPath(orderId));
    if (!reply.json.isObject())
        throw RecordParseFailure("order detail: reply is not an object");
    co_return OrderDetail::fromJson(reply.object());
}

}  // namespace quoven
