#pragma once

#include "orders/CounterSale.h"
#include "orders/OrderCart.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace quoven {

class ProviderContainer;

// Sends the app's cart as one takeaway order under its client order id,
// with its dialogs over `window`, which outlives the page that pressed:
// the outcome is shown whichever page is on screen then. Created (or
// answered as already made): the cart loses the lines sold, then the
// result. Server out of reach: offline mode, and the offer to keep the
// order on the device for cash. Any other failure: its sentence; a key
// conflict makes the next send use a new key. With the window gone nothing
// is shown; the cart and the key still follow the answer.
QCoro::Task<CounterSendOutcome> submitNewOrder(ProviderContainer &container, QPointer<QWidget> window);

// Where a counter dialog opens over the window of `widget`: on the topmost
// dialog open there, so that one stays in view beneath it, its choices as
// they were, and a press on the barrier of the new one never reaches the
// page under both.
QWidget *counterDialogContext(QWidget *widget);

// Asks to keep the cart on the device and take cash, then queues it under
// `key`. The temporary code for the customer, or none when nothing was saved
// (no store, empty cart, declined, or the queue could not be written).
QCoro::Task<std::optional<QString>> saveOrderOffline(QPointer<QWidget> dialogContext, ProviderContainer *container,
                                                     QList<CartLine> cart, std::function<void()> onSaved,
                                                     QString key);

}  // namespace quoven
