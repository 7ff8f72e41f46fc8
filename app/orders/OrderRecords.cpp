#include "orders/OrderRecords.h"

#include "core/net/RecordFields.h"
#include "core/time/Clock.h"

namespace quoven {

namespace rf = recordfields;

namespace {

QDateTime createdAtOrNow(const QJsonObject &json)
{
    if (auto time = rf::optionalTime(json, QLatin1StringView("created_at")))
        return *time;
    return appClock().now().toLocalTime();
}

}  // namespace

OrderSummary OrderSummary::fromJson(const QJsonObject &json)
{
    OrderSummary o;
    o.id = rf::requiredText(json, QLatin1StringView("id"));
    o.orderNumber = rf::integer(json, QLatin1StringView("order_number"));
    o.status = rf::text(json, QLatin1StringView("status"), QStringLiteral("PENDING"));
    o.paymentStatus = rf::text(json, QLatin1StringView("payment_status"), QStringLiteral("PENDING"));
    o.totalAmount = rf::integer(json, QLatin1StringView("total_amount"));
    o.tableNumber = rf::text(json, QLatin1StringView("table_number"));
    o.isRemote = rf::flag(json, QLatin1StringView("is_remote"));
    o.customerName = rf::text(json, QLatin1StringView("customer_name"));
    o.createdAt = createdAtOrNow(json);
    o.cancelReasonCode = rf::text(json, QLatin1StringView("cancel_reason_code"));
    o.cancelReason = rf::text(json, QLatin1StringView("cancel_reason"));
    o.source = rf::text(json, QLatin1StringView("source"), QStringLiteral("ONLINE"));
    o.priceMismatch = rf::flag(json, QLatin1StringView("price_mismatch"));
    o.stockDeducted = rf::optionalFlag(json, QLatin1StringView("stock_deducted"));
    o.deliveryStaffName = rf::text(json, QLatin1StringView("delivery_staff_name"));
    o.deliveredAt = rf::optionalTime(json, QLatin1StringView("delivered_at"));
    // Accepted but not kept: they must still have their types.
    rf::optionalText(json, QLatin1StringView("offline_temp_code"));
    rf::optionalText(json, QLatin1StringView("delivery_staff_id"));
    rf::optionalText(json, QLatin1StringView("delivery_claimed_at"));
    return o;
}

OrderDetailLine OrderDetailLine::fromJson(const QJsonObject &json)
{
    OrderDetailLine line;
    line.itemName = rf::text(json, QLatin1StringView("item_name"));
    line.itemPrice = rf::integer(json, QLatin1StringView("item_price"));
    line.quantity = rf::integer(json, QLatin1StringView("quantity"));
    line.note = rf::text(json, QLatin1StringView("note"));
    for (const QJsonObject &option : rf::objectList(json, QLatin1StringView("options"))) {
        const QString name = rf::text(option, QLatin1StringView("option_name"));
        if (!name.isEmpty())
            line.options.append(name);
    }
    return line;
}

OrderDiscount OrderDiscount::fromJson(const QJsonObject &json)
{
    OrderDiscount d;
    d.eventName = rf::text(json, QLatin1StringView("event_name"));
    d.eventType = rf::text(json, QLatin1StringView("event_type"));
    d.voucherCode = rf::text(json, QLatin1StringView("voucher_code"));
    d.amount = rf::integer(json, QLatin1StringView("amount"));
    return d;
}

OrderDetail OrderDetail::fromJson(const QJsonObject &json)
{
    OrderDetail o;
    o.orderNumber = rf::integer(json, QLatin1StringView("order_number"));
    o.status = rf::text(json, QLatin1StringView("status"), QStringLiteral("PENDING"));
    o.paymentStatus = rf::text(json, QLatin1StringView("payment_status"), QStringLiteral("PENDING"));
    o.totalAmount = rf::integer(json, QLatin1StringView("total_amount"));
    o.tableNumber = rf::text(json, QLatin1StringView("table_number"));
    o.isRemote = rf::flag(json, QLatin1StringView("is_remote"));
    o.customerName = rf::text(json, QLatin1StringView("customer_name"));
    o.customerPhone = rf::text(json, QLatin1StringView("customer_phone"));
    o.createdAt = createdAtOrNow(json);
    o.paymentMethod = rf::text(json, QLatin1StringView("payment_method"));
    o.processedBy = rf::text(json, QLatin1StringView("processed_by"));
    o.subtotal = rf::integer(json, QLatin1StringView("subtotal"));
    o.shippingFee = rf::integer(json, QLatin1StringView("shipping_fee"));
    o.customerLat = rf::optionalReal(json, QLatin1StringView("customer_lat"));
    o.discountAmount = rf::integer(json, QLatin1StringView("discount_amount"));
    for (const QJsonObject &d : rf::objectList(json, QLatin1StringView("discounts")))
        o.discounts.append(OrderDiscount::fromJson(d));
    o.cancelReasonCode = rf::text(json, QLatin1StringView("cancel_reason_code"));
    o.cancelReason = rf::text(json, QLatin1StringView("cancel_reason"));
    o.zaloVerifiedId = rf::optionalText(json, QLatin1StringView("zalo_verified_id"));
    o.zaloVerifiedName = rf::optionalText(json, QLatin1StringView("zalo_verified_name"));
    o.sessionId = rf::optionalText(json, QLatin1StringView("session_id"));
    o.source = rf::text(json, QLatin1StringView("source"), QStringLiteral("ONLINE"));
    o.offlineTempCode = rf::text(json, QLatin1StringView("offline_temp_code"));
    o.offlineSyncedAt = rf::optionalTime(json, QLatin1StringView("offline_synced_at"));
    o.offlineServerTotal = rf::optionalInteger(json, QLatin1StringView("offline_server_total"));
    o.priceMismatch = rf::flag(json, QLatin1StringView("price_mismatch"));
    o.stockDeducted = rf::optionalFlag(json, QLatin1StringView("stock_deducted"));
    o.offlineSoldByName = rf::text(json, QLatin1StringView("offline_sold_by_name"));
    o.deliveryStaffId = rf::text(json, QLatin1StringView("delivery_staff_id"));
    o.deliveryStaffName = rf::text(json, QLatin1StringView("delivery_staff_name"));
    o.deliveryClaimedAt = rf::optionalTime(json, QLatin1StringView("delivery_claimed_at"));
    o.deliveredAt = rf::optionalTime(json, QLatin1StringView("delivered_at"));
    for (const QJsonObject &line : rf::objectList(json, QLatin1StringView("items")))
        o.items.append(OrderDetailLine::fromJson(line));
    return o;
}

QList<OrderSummary> orderSummariesFromReply(const QJsonObject &reply)
{
    const QList<QJsonObject> elements = rf::objectList(reply, QLatin1StringView("orders"));
    QList<OrderSummary> out;
    out.reserve(elements.size());
    for (const QJsonObject &element : elements)
        out.append(OrderSummary::fromJson(element));
    return out;
}

}  // namespace quoven
