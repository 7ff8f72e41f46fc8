#pragma once

#include "orders/OrderRecords.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <optional>

namespace quoven {

// The store's orders per filter key: from date "|" to date "|" status, each
// part possibly empty ("||" is every order of the store). Kept for the
// session; loads only once a store is chosen.
extern const AsyncFamily<QList<OrderSummary>> ordersListProvider;

// One order in full per order id, cached until invalidated (also while
// nothing watches it).
extern const AsyncFamily<OrderDetail> orderDetailProvider;

// Sign-out: every order's detail is dropped, so the next account fetches
// its own.
void resetOrderDetails(ProviderContainer &container);

// The id of today's order with this number (today's list, loaded when it
// is not yet), none when it is not among them or the list cannot be read.
QCoro::Task<std::optional<QString>> todaysOrderIdOfNumber(ProviderContainer &container, qint64 orderNumber);

// The three parts of a list key; missing parts are "".
struct OrdersListKey
{
    QString from;
    QString to;
    QString status;
    static OrdersListKey parse(const QString &key);
    bool operator==(const OrdersListKey &) const = default;
};

}  // namespace quoven
