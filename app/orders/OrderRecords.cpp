/*
 * Turns order JSON into records, with one route for parsed objects and a faster one for long
 * lists. The detail reply takes the parsed route. A list reply that comes with its bytes is
 * scanned once, and each element is then filled from the raw fields, going back to its parsed
 * object for whatever is not plain. Both routes must give equal orders, so a change to a field,
 * its default or its place in the reading order belongs in both. The raw views and the text pool
 * point into the reply's bytes, which must stay alive until the list is built.
 */
#include "orders/OrderRecords.h"

#include "core/net/RawRecordFields.h"
#include "core/net/RecordFields.h"
#include "core/time/Clock.h"
#include "core/time/StoreClock.h"

#include <QHash>
#include <QJsonArray>
#include <iterator>

namespace quoven {

namespace rf = recordfields;

namespace {

// A missing time and an unreadable one both end as the current time on the store's clock. Reading
// such a record twice can therefore give two records that do not compare equal.
QDateTime createdAtOrNow(const QJsonObject &json)
{
    if (auto time = rf::optionalTime(json, QLatin1StringView("created_at")))
        return *time;
    return toStoreTime(appClock().now());
}

}  // namespace

// Fields are read in a fixed order, so with two bad fields the first one read decides which
// failure is thrown. RawSummaryReader::readInto keeps the same order and the same defaults.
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
    // An option whose name is missing or empty leaves no entry, so positions in `options` need not
    // match those in the JSON list.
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
    // Kept optional because 0 is a real latitude and must stay distinct from a missing one.
    o.customerLat = rf::optionalReal(json, QLatin1StringView("customer_lat"));
    o.discountAmount = rf::integer(json, QLatin1StringView("discount_amount"));
    for (const QJsonObject &d : rf::objectList(json, QLatin1StringView("discounts")))
        o.discounts.append(OrderDiscount::fromJson(d));
    o.cancelReasonCode = rf::text(json, QLatin1StringView("cancel_reason_code"));
    o.cancelReason = rf::text(json, QLatin1StringView("cancel_reason"));
    // These three keep "not sent" apart from an empty text, while fields read through rf::text
    // turn a missing value into their default.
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
    // The values serve as positions in the name list and in the scanned fields: orderNumber is 1
    // and so finds "order_number". A new field needs the same place in both lists, or every field
    // after it reads its neighbour's value.
    id, orderNumber, status, paymentStatus, totalAmount, tableNumber, isRemote, customerName, createdAt,
    cancelReasonCode, cancelReason, source, priceMismatch, stockDeducted, deliveryStaffName, deliveredAt,
    offlineTempCode, deliveryStaffId, deliveryClaimedAt
};

const QList<QLatin1StringView> &orderSummaryFields()
{
    // Built on the first call and then shared. The views point at string literals, so they stay
    // valid for the whole run.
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

// The texts of one reply that repeat from order to order (statuses,
// tables, channels, staff and regular customers): each distinct one is made
// once and shared by every order that has it, which spares thousands of
// small allocations in the reading and in the list kept afterwards.
class RawTextPool
{
public:
    QString text(QByteArrayView inner)
    {
        if (inner.isEmpty())
            return QString();
        // The lookup compares the bytes themselves, so a repeated text is found without being
        // converted. With "PENDING" in three orders, the first makes the string and the other two
        // take a shared copy.
        const auto found = m_texts.constFind(inner);
        if (found != m_texts.cend())
            return *found;
        const QString made = QString::fromUtf8(inner);
        // The key is a view, not a copy, so the reply's bytes must outlive the pool. The string
        // owns its characters and may outlive both.
        m_texts.insert(inner, made);
        return made;
    }

private:
    QHash<QByteArrayView, QString> m_texts;  // the views point into the reply
};

// A plain time text read without making a string for it first.
std::optional<QDateTime> rawIsoTime(QByteArrayView inner)
{
    // A stack buffer for 40 characters: a time text of 20 bytes is widened here without an
    // allocation, and one of 41 takes the slower way through a QString.
    char16_t wide[40];
    if (inner.size() > qsizetype(std::size(wide)))
        return rf::parseIsoTime(QString::fromUtf8(inner));
    for (qsizetype i = 0; i < inner.size(); ++i) {
        // Only ASCII maps one byte to one UTF-16 unit; a byte from 0x80 up belongs to a longer
        // UTF-8 sequence and needs real decoding. The cast matters where char is signed, since
        // such a byte would then compare as negative.
        if (uchar(inner[i]) >= 0x80)
            return rf::parseIsoTime(QString::fromUtf8(inner));
        wide[i] = char16_t(uchar(inner[i]));
    }
    // The view borrows the local buffer, which is enough because the parsed time is returned by
    // value.
    return rf::parseIsoTime(QStringView(wide, inner.size()));
}

// One element read from its raw fields where they are plain, else (absent
// under an escaped key, null, escaped, or of another type, which throws) as
// the parsed element has it: the same order as OrderSummary::fromJson. The
// parsed element is looked up only for such a field.
class RawSummaryReader
{
public:
    // Keeps references to the array, the scan and the pool, so all three must outlive the reader.
    // It is meant for one element: the escaped-key mark and the parsed object it may cache belong
    // to that element alone.
    RawSummaryReader(const QJsonArray &elements, const RawRecordFields &raw, qsizetype element, RawTextPool &pool)
        : m_elements(elements)
        , m_raw(raw)
        , m_element(element)
        , m_escapedKeys(raw.escapedKeys.at(element))
        , m_pool(pool)
    {
    }

    // Into a default record in place: a list of thousands then moves none.
    void readInto(OrderSummary &o) const
    {
        // Follows the order of OrderSummary::fromJson, so that a reply with several bad fields
        // fails on the same one by either route. If a field throws, the record is left half filled
        // and the exception discards the whole list.
        o.id = requiredText(SummaryField::id);
        o.orderNumber = integer(SummaryField::orderNumber);
        o.status = text(SummaryField::status, QStringLiteral("PENDING"));
        o.paymentStatus = text(SummaryField::paymentStatus, QStringLiteral("PENDING"));
        o.totalAmount = integer(SummaryField::totalAmount);
        o.tableNumber = text(SummaryField::tableNumber);
        o.isRemote = optionalFlag(SummaryField::isRemote).value_or(false);
        o.customerName = text(SummaryField::customerName);
        const std::optional<QDateTime> createdAt = time(SummaryField::createdAt);
        // The same fallback as createdAtOrNow, for an absent time as well as for a text that does
        // not parse.
        o.createdAt = createdAt ? *createdAt : toStoreTime(appClock().now());
        o.cancelReasonCode = text(SummaryField::cancelReasonCode);
        o.cancelReason = text(SummaryField::cancelReason);
        o.source = text(SummaryField::source, QStringLiteral("ONLINE"));
        o.priceMismatch = optionalFlag(SummaryField::priceMismatch).value_or(false);
        o.stockDeducted = optionalFlag(SummaryField::stockDeducted);
        o.deliveryStaffName = text(SummaryField::deliveryStaffName);
        o.deliveredAt = time(SummaryField::deliveredAt);
        checkText(SummaryField::offlineTempCode);
        checkText(SummaryField::deliveryStaffId);
        checkText(SummaryField::deliveryClaimedAt);
    }

private:
    // An empty view means that the scan found no value under the plain key. It proves absence only
    // when the element has no escaped keys, which is what absent() adds.
    QByteArrayView raw(SummaryField field) const { return m_raw.at(m_element, qsizetype(field)); }
    QLatin1StringView key(SummaryField field) const { return orderSummaryFields().at(qsizetype(field)); }
    // Absent for sure: no such key, and no escaped key that could name it.
    bool absent(SummaryField field) const { return raw(field).isEmpty() && !m_escapedKeys; }
    const QJsonObject &parsed() const
    {
        // Looked up on first need and then kept, so an element with several fields that are not
        // plain pays for one lookup, and one with none pays nothing.
        if (!m_parsed)
            m_parsed = m_elements.at(m_element).toObject();
        return *m_parsed;
    }

    // The three steps of most readers here: absent gives none, a plain value comes from the bytes,
    // and the rest goes to the parsed object. That last step also settles null and throws on a
    // wrong type, so the raw route need not judge either.
    std::optional<QString> optionalText(SummaryField field) const
    {
        if (absent(field))
            return std::nullopt;
        if (const std::optional<QByteArrayView> plain = plainRawTextBytes(raw(field)))
            return m_pool.text(*plain);
        return rf::optionalText(parsed(), key(field));
    }
    QString text(SummaryField field, const QString &fallback = QString()) const
    {
        // The fallback replaces only a missing value: a plain empty text counts as present and
        // stays empty.
        return optionalText(field).value_or(fallback);
    }
    // A field accepted but not kept: only its type is checked.
    void checkText(SummaryField field) const
    {
        // A plain text has already proved its type, so only a field that is present or possibly
        // hidden under an escaped key reaches the parsed check, which is called for its exception
        // and not for its result.
        if (!absent(field) && !plainRawTextBytes(raw(field)))
            rf::optionalText(parsed(), key(field));
    }
    // Unique to each order: not pooled.
    QString requiredText(SummaryField field) const
    {
        // Needs no test for absence: an absent id has no plain text, so it falls through to the
        // parsed read, which throws when the id is missing.
        if (std::optional<QString> plain = plainRawText(raw(field)))
            return *plain;
        return rf::requiredText(parsed(), key(field));
    }
    std::optional<QDateTime> time(SummaryField field) const
    {
        if (absent(field))
            return std::nullopt;
        if (const std::optional<QByteArrayView> plain = plainRawTextBytes(raw(field)))
            return rawIsoTime(*plain);
        const std::optional<QString> written = rf::optionalText(parsed(), key(field));
        // A text that is not a time gives none and does not fail the list, unlike a value that is
        // not a text at all.
        return written ? rf::parseIsoTime(*written) : std::nullopt;
    }
    qint64 integer(SummaryField field) const
    {
        if (absent(field))
            return 0;
        // Zero stands for an absent number only. A value that is present but not plain is left to
        // rf::integer, so both routes read it by the same rules.
        if (const std::optional<qint64> plain = plainRawInteger(raw(field)))
            return *plain;
        return rf::integer(parsed(), key(field));
    }
    // Keeps three states. readInto folds "not sent" into false for isRemote and priceMismatch, but
    // leaves stockDeducted unset.
    std::optional<bool> optionalFlag(SummaryField field) const
    {
        if (absent(field))
            return std::nullopt;
        if (const std::optional<bool> plain = plainRawFlag(raw(field)))
            return plain;
        return rf::optionalFlag(parsed(), key(field));
    }

    const QJsonArray &m_elements;
    const RawRecordFields &m_raw;
    qsizetype m_element;
    bool m_escapedKeys;
    RawTextPool &m_pool;
    // Mutable because the const readers fill it on demand.
    mutable std::optional<QJsonObject> m_parsed;
};

}  // namespace

QList<OrderSummary> orderSummariesFromReply(const QJsonObject &reply, QByteArrayView body)
{
    // The bytes and the parsed list must agree element for element; else the
    // parsed object is all there is.
    std::optional<RawRecordFields> raw;
    // Without bytes `raw` stays unset, and the list takes the parsed route at the end.
    if (!body.isEmpty())
        raw = scanRawRecordFields(body, QLatin1StringView("orders"), orderSummaryFields());
    const QJsonValue list = reply.value(QLatin1StringView("orders"));
    // Raw fields are matched to parsed elements by position alone, so a scan of 3 elements against
    // a parsed list of 2 cannot be used. An element that is not an object also rules the scan out,
    // which leaves the verdict on it to rf::objectList.
    if (raw && list.isArray() && raw->elementCount == list.toArray().size() && raw->allObjects) {
        const QJsonArray elements = list.toArray();
        RawTextPool pool;
        QList<OrderSummary> out;
        // Room for all elements up front means that emplaceBack never moves the records already
        // filled.
        out.reserve(elements.size());
        for (qsizetype i = 0; i < elements.size(); ++i)
            RawSummaryReader(elements, *raw, i, pool).readInto(out.emplaceBack());
        return out;
    }
    // The plain route, which gives an empty list when `orders` is missing or null.
    QList<OrderSummary> out;
    for (const QJsonObject &element : rf::objectList(reply, QLatin1StringView("orders")))
        out.append(OrderSummary::fromJson(element));
    return out;
}

}  // namespace quoven
