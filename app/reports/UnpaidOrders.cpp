/*
 * Builds the unpaid-orders records from parsed JSON: the summary reader passes each object of
 * "orders" to the order reader and keeps their order. The total comes from its own field and is
 * not checked against the orders' amounts.
 */
#include "reports/UnpaidOrders.h"

#include "core/net/RecordFields.h"
#include "core/time/Clock.h"
#include "core/time/StoreClock.h"

namespace quoven {

UnpaidOrder UnpaidOrder::fromJson(const QJsonObject &json)
{
    namespace rf = recordfields;
    UnpaidOrder o;
    o.orderId = rf::text(json, QLatin1StringView("order_id"));
    o.tableNumber = rf::optionalText(json, QLatin1StringView("table_number"));
    o.totalAmount = rf::integer(json, QLatin1StringView("total_amount"));
    // The argument of value_or is evaluated on each call, so the clock is read even when the order
    // has a time.
    o.createdAt = rf::optionalTime(json, QLatin1StringView("created_at")).value_or(toStoreTime(appClock().now()));
    return o;
}

UnpaidOrdersSummary UnpaidOrdersSummary::fromJson(const QJsonObject &json)
{
    namespace rf = recordfields;
    UnpaidOrdersSummary s;
    for (const QJsonObject &order : rf::objectList(json, QLatin1StringView("orders")))
        s.orders.append(UnpaidOrder::fromJson(order));
    s.totalUnpaidAmount = rf::integer(json, QLatin1StringView("total_unpaid_amount"));
    return s;
}

}  // namespace quoven
