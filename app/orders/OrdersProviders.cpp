/*
 * Holds the order lists and order details as cached async data and finds an order of today by its
 * number. A list is keyed by dates and status, and its key is split again before the request.
 * Lists depend on the current store and wait for one, whereas details are fetched by order id
 * alone.
 */
#include "orders/OrdersProviders.h"

#include "core/net/RecordFields.h"
#include "orders/OrderListLogic.h"
#include "orders/OrderListRepository.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/state/AwaitProviderData.h"

namespace quoven {

OrdersListKey OrdersListKey::parse(const QString &key)
{
    const QStringList parts = key.split(u'|');
    OrdersListKey k;
    // value() gives an empty text for a missing part, so "a|b" has no status, and fetchOrders then
    // sends no status filter.
    k.from = parts.value(0);
    k.to = parts.value(1);
    k.status = parts.value(2);
    return k;
}

const AsyncFamily<QList<OrderSummary>> ordersListProvider(
    "ordersList", [](Ref &ref, const QString &key) -> QCoro::Task<QList<OrderSummary>> {
        storeScopedKeepAlive(ref);
        // Watched, so that a change of store loads the list anew.
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_await UntilStoreChosen{ref};
        const OrdersListKey parts = OrdersListKey::parse(key);
        const std::shared_ptr<OrderListRepository> repository = ref.read(orderListRepositoryProvider);
        co_return co_await repository->fetchOrders(storeId, parts.from, parts.to, parts.status);
    });

const AsyncFamily<OrderDetail> orderDetailProvider(
    "orderDetail",
    [](Ref &ref, const QString &orderId) -> QCoro::Task<OrderDetail> {
        const std::shared_ptr<OrderListRepository> repository = ref.read(orderListRepositoryProvider);
        co_return co_await repository->fetchOrderDetail(orderId);
    },
    ProviderLifetime::keepAlive);

void resetOrderDetails(ProviderContainer &container)
{
    // Names the whole family, not one order id.
    container.invalidate(orderDetailProvider);
}

namespace {
const AppResetListEntry ordersResetEntry{&ordersListProvider, &orderDetailProvider};
}  // namespace

QCoro::Task<std::optional<QString>> todaysOrderIdOfNumber(ProviderContainer &container, qint64 orderNumber)
{
    // Read once, so both ends of the range are the same day even around midnight.
    const QString today = todayIsoDate();
    const std::optional<QList<OrderSummary>> orders =
        co_await awaitProviderData(container, ordersListProvider(ordersKeyAllStatusesOf(today, today)));
    // A list that gives no data ends like a number not found.
    if (!orders)
        co_return std::nullopt;
    for (const OrderSummary &order : *orders) {
        if (order.orderNumber == orderNumber) {
            const QString id = order.id;
            co_return id;
        }
    }
    co_return std::nullopt;
}

}  // namespace quoven
