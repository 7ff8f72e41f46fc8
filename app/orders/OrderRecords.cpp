#include "orders/OrderRecords.h"

#include "core/net/RawRecordFields.h"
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

namespace {

// The fields of a list element, in the order of `orderSummaryFields`.
enum class SummaryField {
    id, orderNumber, status, paymentStatus, totalAmount, tableNumber, isRemote, customerName, createdAt,
    cancelReasonCode, cancelReason, source, priceMismatch, stockDeducted, deliveryStaffName, deliveredAt,
    offlineTempCode, deliveryStaffId, deliveryClaimedAt
};

const QList<QLatin1StringView> &orderSummaryFields()
{
    static const QList<QLatin1StringView> names{
        QLatin1StringView("id"), QLatin1StringView("order_number"), QLatin1StringView("status"),
        QLatin1StringView("payment_status"), QLatin1StringView("total_amount"), QLatin1StringView("table_number"),
        QLatin1StringView("is_remote"), QLatin1StringView("customer_name"), QLatin1StringView("created_at"),
        QLatin1StringView("cancel_reason_code"), QLatin1StringView("cancel_reason"), QLatin1StringView("source"),
        QLatin1StringView("price_mismatch"), QLatin1StringView("stock_deducted"),
        QLatin1StringView("delivery_staff_name"), QLatin1StringView("delivered_at"),
        QLatin1StringView("offline_temp_code"), QLatin1StringView("delivery_staff_id"),
        QLatin1StringView("delivery_claimed_at")};
    return names;
}

// One element read from its raw fields where they are plain, else (absent
// under an escaped key, null, escaped, or of another type, which throws) as
// the parsed element has it: the same order as OrderSummary::fromJson.
class RawSummaryReader
{
public:
    RawSummaryReader(const QJsonObject &json, const RawRecordFields &raw, qsizetype element)
        : m_json(json)
        , m_raw(raw)
        , m_element(element)
        , m_escapedKeys(raw.escapedKeys.at(element))
    {
    }

    OrderSummary read() const
    {
        OrderSummary o;
        o.id = requiredText(SummaryField::id);
        o.orderNumber = integer(SummaryField::orderNumber);
        o.status = text(SummaryField::status, QStringLiteral("PENDING"));
        o.paymentStatus = text(SummaryField::paymentStatus, QStringLiteral("PENDING"));
        o.totalAmount = integer(SummaryField::totalAmount);
        o.tableNumber = text(SummaryField::tableNumber);
        o.isRemote = optionalFlag(SummaryField::isRemote).value_or(false);
        o.customerName = text(SummaryField::customerName);
        const std::optional<QString> created = optionalText(SummaryField::createdAt);
        const std::optional<QDateTime> createdAt = created ? rf::parseIsoTime(*created) : std::nullopt;
        o.createdAt = createdAt ? *createdAt : appClock().now().toLocalTime();
        o.cancelReasonCode = text(SummaryField::cancelReasonCode);
        o.cancelReason = text(SummaryField::cancelReason);
        o.source = text(SummaryField::source, QStringLiteral("ONLINE"));
        o.priceMismatch = optionalFlag(SummaryField::priceMismatch).value_or(false);
        o.stockDeducted = optionalFlag(SummaryField::stockDeducted);
        o.deliveryStaffName = text(SummaryField::deliveryStaffName);
        const std::optional<QString> delivered = optionalText(SummaryField::deliveredAt);
        o.deliveredAt = delivered ? rf::parseIsoTime(*delivered) : std::nullopt;
        optionalText(SummaryField::offlineTempCode);
        optionalText(SummaryField::deliveryStaffId);
        optionalText(SummaryField::deliveryClaimedAt);
        return o;
    }

private:
    QByteArrayView raw(SummaryField field) const { return m_raw.at(m_element, qsizetype(field)); }
    QLatin1StringView key(SummaryField field) const { return orderSummaryFields().at(qsizetype(field)); }
    // Absent for sure: no such key, and no escaped key that could name it.
    bool absent(SummaryField field) const { return raw(field).isEmpty() && !m_escapedKeys; }

    std::optional<QString> optionalText(SummaryField field) const
    {
        if (absent(field))
            return std::nullopt;
        if (std::optional<QString> plain = plainRawText(raw(field)))
            return plain;
        return rf::optionalText(m_json, key(field));
    }
    QString text(SummaryField field, const QString &fallback = QString()) const
    {
        return optionalText(field).value_or(fallback);
    }
    QString requiredText(SummaryField field) const
    {
        if (std::optional<QString> plain = plainRawText(raw(field)))
            return *plain;
        return rf::requiredText(m_json, key(field));
    }
    qint64 integer(SummaryField field) const
    {
        if (absent(field))
            return 0;
        if (const std::optional<qint64> plain = plainRawInteger(raw(field)))
            return *plain;
        return rf::integer(m_json, key(field));
    }
    std::optional<bool> optionalFlag(SummaryField field) const
    {
        if (absent(field))
            return std::nullopt;
        if (const std::optional<bool> plain = plainRawFlag(raw(field)))
            return plain;
        return rf::optionalFlag(m_json, key(field));
    }

    const QJsonObject &m_json;
    const RawRecordFields &m_raw;
    qsizetype m_element;
    bool m_escapedKeys;
};

}  // namespace

QList<OrderSummary> orderSummariesFromReply(const QJsonObject &reply, QByteArrayView body)
{
    const QList<QJsonObject> elements = rf::objectList(reply, QLatin1StringView("orders"));
    // The bytes and the parsed list must agree element for element; else the
    // parsed object is all there is.
    std::optional<RawRecordFields> raw;
    if (!body.isEmpty())
        raw = scanRawRecordFields(body, QLatin1StringView("orders"), orderSummaryFields());
    const bool fromBytes = raw && raw->elementCount == elements.size();
    QList<OrderSummary> out;
    out.reserve(elements.size());
    for (qsizetype i = 0; i < elements.size(); ++i)
        out.append(fromBytes ? RawSummaryReader(elements.at(i), *raw, i).read() : OrderSummary::fromJson(elements.at(i)));
    return out;
}

}  // namespace quoven
