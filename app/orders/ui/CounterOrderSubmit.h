#pragma once

#include "orders/OrderCart.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace quoven {

class ProviderContainer;

// What order submission needs of the page that started it. `page` going
// null means the page is no longer shown: nothing of it is touched then.
struct CounterOrderPage
{
    QPointer<QWidget> page;
    std::function<void(bool)> setBusy;
    std::function<void()> goToOrders;
};

// Sends the app's cart as one takeaway order under its client order id.
// Created (or answered as already made): the cart empties and the page
// moves to the order list after the result. Server out of reach: offline
// mode, and the offer to keep the order on the device for cash. Any other
// failure: its sentence; a key conflict makes the next send use a new key.
QCoro::Task<> submitNewOrder(ProviderContainer &container, CounterOrderPage page);

// Asks to keep the cart on the device and take cash, then queues it under
// `key`. The temporary code for the customer, or none when nothing was saved
// (no store, empty cart, declined, or the queue could not be written).
QCoro::Task<std::optional<QString>> saveOrderOffline(QPointer<QWidget> dialogContext, ProviderContainer *container,
                                                     QList<CartLine> cart, std::function<void()> onSaved,
                                                     QString key);

}  // namespace quoven
