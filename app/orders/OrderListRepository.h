#pragma once

#include "orders/OrderRecords.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <memory>

namespace quoven {

class ApiClient;

// "/stores/" + id + "/orders".
QString ordersStorePath(const QString &storeId);
// "/orders/" + id, without the store prefix.
QString orderPath(const QString &orderId);

// The order list and detail requests, over the app's HTTP client. Every
// failure propagates: HttpFailure from the client, RecordParseFailure for a
// reply of the wrong shape.
class OrderListRepository
{
public:
    explicit OrderListRepository(std::shared_ptr<ApiClient> client);

    // GET the store's orders with `from`, `to` and `status`, each only when
    // not empty. No paging: the reply holds the whole list of the filter.
    QCoro::Task<QList<OrderSummary>> fetchOrders(QString storeId, QString from, QString to, QString status);
    QCoro::Task<OrderDetail> fetchOrderDetail(QString orderId);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<OrderListRepository>> orderListRepositoryProvider;

}  // namespace quoven
