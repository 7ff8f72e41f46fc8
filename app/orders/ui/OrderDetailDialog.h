#pragma once

#include "orders/OrderRecords.h"

#include <QCoro/QCoroTask>
#include <QWidget>

namespace quoven {

class DialogRoute;
class ProviderContainer;

// What the dialog shows of one order, top to bottom: number, place and time,
// chips, offline and delivery rows, the reassignment button of a delivery
// on its way, the Zalo customer, payment, cancellation, items and totals.
class OrderDetailContent final : public QWidget
{
    Q_OBJECT
public:
    OrderDetailContent(ProviderContainer &container, QString orderId, const OrderDetail &order,
                       QWidget *parent = nullptr);
};

// Whether the detail dialog offers reassignment: a delivery not delivered
// yet, neither pending nor cancelled.
bool offersDeliveryReassignment(const OrderDetail &order);

// Opens the order in its dialog (a click outside closes it); the route at
// once, for callers that do not wait.
DialogRoute *openOrderDetailDialog(QWidget *context, ProviderContainer &container, const QString &orderId);
// The same, completing when the dialog has closed.
QCoro::Task<> showOrderDetailDialog(QWidget *context, ProviderContainer &container, QString orderId);

}  // namespace quoven
