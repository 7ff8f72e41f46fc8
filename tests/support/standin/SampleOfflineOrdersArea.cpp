/*
 * Answers the upload of a counter sale that a device made while offline, checking it much as a
 * server would and keeping the result in memory. A request passes the account and mode checks
 * first, then the shape of the body, then the two searches for an earlier order with the same key,
 * and only after those the time, item and total checks. A new sale goes into the shared orders
 * data when there is one, and its number is remembered so that a resend gets the same answer. The
 * install function must run before the mode can be set or read, since it creates the state object
 * that the route, the setter and the getter share.
 */
#include "SampleAreas.h"
#include "SampleMenuArea.h"
#include "SampleOfflineOrdersArea.h"
#include "SampleOrdersArea.h"
#include "SampleStore.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <cmath>

namespace quoven::standin {

namespace {

// An order the store already holds for a client_order_id.
struct HeldOfflineOrder
{
    QByteArray content;  // the body without what may differ on a resend
    int orderNumber = 0;
};

// The area's state, a child of the sample store so that the demo's control
// route can reach it by name.
class OfflineOrdersDesk final : public QObject
{
public:
    explicit OfflineOrdersDesk(QObject *parent)
        : QObject(parent)
    {
        // offlineOrdersDeskOf searches for this exact text, so the two strings must change
        // together or the mode can no longer be set or read.
        setObjectName(QStringLiteral("sample-offline-orders"));
    }
    // Filled only when an upload makes a new order. Refused uploads and those matched to a counter
    // order leave no entry.
    QHash<QString, HeldOfflineOrder> held;  // by "store|client_order_id"
    int nextNumber = 9001;
    // One of "normal", "busy" or "down"; setOfflineOrdersAnswer turns other words away. It stays
    // in force until it is set again.
    QString mode = QStringLiteral("normal");
};

// Null until installOfflineOrdersArea has run for this store, so callers have to test the result.
OfflineOrdersDesk *offlineOrdersDeskOf(SampleStore &store)
{
    return store.findChild<OfflineOrdersDesk *>(QStringLiteral("sample-offline-orders"), Qt::FindDirectChildrenOnly);
}

Reply offlineOrdersInvalid(const Wording &message)
{
    // A 422 without a code: the client shows it as "HTTP_422".
    return Reply::worded(message, [](const QString &text) { return QJsonObject{{QStringLiteral("error"), text}}; }, 422);
}

// The service itself down: its bare "error" text.
Reply offlineOrdersDown()
{
    return Reply::worded({QStringLiteral("Dịch vụ tạm thời không dùng được."), QStringLiteral("service unavailable")},
                         [](const QString &text) { return QJsonObject{{QStringLiteral("error"), text}}; }, 503);
}

Reply offlineOrdersRefused(const QString &code, const Wording &message)
{
    return Reply::refusal(422, code, message);
}

// JSON numbers arrive as doubles, so 2 and 2.0 pass while 2.5, the text "2" and a missing field
// fail. Zero and negative numbers pass too, which is why the quantity has its own lower limit in
// takeOfflineOrder.
bool offlineWholeNumber(const QJsonValue &v)
{
    return v.isDouble() && std::isfinite(v.toDouble()) && std::trunc(v.toDouble()) == v.toDouble();
}

// Each refusal returns before anything is stored, so a refused upload can be corrected and sent
// again under the same key.
Reply takeOfflineOrder(SampleStore &store, OfflineOrdersDesk &desk, const RecordedRequest &request)
{
    const auto account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    const QString storeId = request.param(QStringLiteral("store"));
    if (account->storeId != storeId)
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"),
                              {QStringLiteral("Không phải quán của bạn."), QStringLiteral("not your store")});
    // The mode is tested after the account, so a wrong account still gets its own refusal, and
    // before the key lookup, so even a resend of a held order gets a 503 while the desk is busy or
    // down.
    if (desk.mode == u"busy")
        return Reply::refusal(503, QStringLiteral("BUSY"),
                              {QStringLiteral("Quán đang bận, hãy thử lại sau."),
                               QStringLiteral("store is busy, try later")});
    if (desk.mode == u"down")
        return offlineOrdersDown();

    if (!request.json.isObject())
        return offlineOrdersInvalid({QStringLiteral("Nội dung gửi lên phải là một đối tượng JSON."),
                                     QStringLiteral("body must be a JSON object")});
    const QJsonObject body = request.jsonObject();
    const QString key = body.value(QStringLiteral("client_order_id")).toString();
    const QJsonValue itemsValue = body.value(QStringLiteral("items"));
    // A client_order_id that is not a string reads as empty and is refused here, as is an empty
    // items list.
    if (key.isEmpty() || !itemsValue.isArray() || itemsValue.toArray().isEmpty()
        || !offlineWholeNumber(body.value(QStringLiteral("total_amount"))))
        return offlineOrdersInvalid({QStringLiteral("Cần có client_order_id, items và total_amount."),
                                     QStringLiteral("client_order_id, items and total_amount are required")});

    // Everything but the key decides whether a resend is the same order.
    QJsonObject content = body;
    content.remove(QStringLiteral("client_order_id"));
    // QJsonObject keeps its keys sorted, so the order in which the device wrote the fields does
    // not change this text. The order of the items does, and so does any changed value, such as
    // another sold_at.
    const QByteArray contentText = QJsonDocument(content).toJson(QJsonDocument::Compact);
    // The store is part of the key, so two stores can use the same client_order_id without meeting
    // each other's orders.
    const QString heldKey = storeId + QLatin1Char('|') + key;
    // Looked up before the sold_at checks, so a resend still gets its number when the sale has
    // meanwhile passed the 72 hour limit.
    if (const auto found = desk.held.constFind(heldKey); found != desk.held.constEnd()) {
        if (found->content != contentText)
            return Reply::refusal(409, QStringLiteral("ORDER_KEY_CONFLICT"),
                                  {QStringLiteral("client_order_id đã được dùng cho một đơn khác."),
                                   QStringLiteral("client_order_id already used by another order")});
        return Reply::json(QJsonObject{{QStringLiteral("order_number"), found->orderNumber},
                                       {QStringLiteral("replayed"), true},
                                       {QStringLiteral("price_mismatch"), false},
                                       {QStringLiteral("status"), QStringLiteral("COMPLETED")}});
    }
    // The same key sent to the counter route first: the order the counter
    // attempt made is the one this upload stands for (the device kept the
    // sale because it never saw the counter's answer).
    SampleOrdersData *orders = sampleOrdersOf(store);
    // Without orders data there is nothing to search and the upload goes on as a new sale.
    if (const QJsonObject *found = orders ? sampleOrderForKey(*orders, storeId, key) : nullptr) {
        // The device took the money in cash: the order it stands for is paid,
        // not left among the unpaid ones.
        auto *made = const_cast<QJsonObject *>(found);
        // Written into the order kept in the orders data, not into a copy, so the order list shows
        // the payment as well. Repeating the upload writes the same two values again.
        made->insert(QStringLiteral("payment_status"), QStringLiteral("PAID"));
        made->insert(QStringLiteral("payment_method"), QStringLiteral("CASH"));
        return Reply::json(QJsonObject{{QStringLiteral("order_number"), made->value(QStringLiteral("order_number"))},
                                       {QStringLiteral("replayed"), true},
                                       {QStringLiteral("price_mismatch"), false},
                                       {QStringLiteral("status"), made->value(QStringLiteral("status"))}});
    }

    // A missing sold_at reads as an empty text, gives an invalid time and is refused below. A time
    // without an offset is taken as local time.
    const QDateTime soldAt = QDateTime::fromString(body.value(QStringLiteral("sold_at")).toString(), Qt::ISODateWithMs);
    if (!soldAt.isValid())
        return offlineOrdersRefused(QStringLiteral("OFFLINE_SOLD_AT_INVALID"),
                                    {QStringLiteral("sold_at không phải là một thời điểm."),
                                     QStringLiteral("sold_at is not a time")});
    // Read once, so both limits and offline_synced_at are measured from the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Leaves room for a device clock that runs ahead: a sale stamped 4 minutes from now passes,
    // one stamped 6 minutes from now is refused.
    if (soldAt > now.addSecs(5 * 60))
        return offlineOrdersRefused(QStringLiteral("OFFLINE_SOLD_AT_FUTURE"),
                                    {QStringLiteral("sold_at nằm trong tương lai."),
                                     QStringLiteral("sold_at is in the future")});
    if (soldAt < now.addSecs(-72 * 3600))
        return offlineOrdersRefused(QStringLiteral("OFFLINE_SOLD_AT_TOO_OLD"),
                                    {QStringLiteral("sold_at đã quá 72 giờ."),
                                     QStringLiteral("sold_at is older than 72 hours")});

    // Prices by dish id from two sources. The sample dishes go in last, so where both know an id
    // the sample dish's price replaces the fixture's.
    QHash<QString, qint64> menuPrices;
    for (const QJsonValue &item : SampleStore::fixture(QStringLiteral("menu")).toObject().value(QStringLiteral("items")).toArray())
        menuPrices.insert(item.toObject().value(QStringLiteral("id")).toString(),
                          qint64(item.toObject().value(QStringLiteral("price")).toDouble()));
    for (const SampleMenuDishEntry &dish : sampleMenuDishes())
        menuPrices.insert(dish.id, dish.price);
    qint64 total = 0;
    bool priceMismatch = false;
    for (const QJsonValue &value : itemsValue.toArray()) {
        const QJsonObject item = value.toObject();
        const QString itemId = item.value(QStringLiteral("menu_item_id")).toString();
        // An entry that is not an object reads as an empty one and fails here too.
        if (!offlineWholeNumber(item.value(QStringLiteral("quantity"))) || item.value(QStringLiteral("quantity")).toDouble() < 1
            || !offlineWholeNumber(item.value(QStringLiteral("unit_price"))))
            return offlineOrdersInvalid({QStringLiteral("Mỗi món cần có số lượng và đơn giá."),
                                         QStringLiteral("every item needs a quantity and a unit_price")});
        // Must come before the price comparison, because value() would give 0 for an unknown id
        // and make it look like a mere price difference.
        if (!menuPrices.contains(itemId))
            return offlineOrdersRefused(QStringLiteral("OFFLINE_ITEM_NOT_IN_STORE"),
                                        {QStringLiteral("Món %1 không có trong thực đơn của quán.").arg(itemId),
                                         QStringLiteral("item %1 is not on this store's menu").arg(itemId)});
        qint64 unit = qint64(item.value(QStringLiteral("unit_price")).toDouble());
        // Compared before the option surcharges are added. With a menu price of 45000, a
        // unit_price of 40000 and an option of 5000, the sum would equal the menu price and hide
        // the difference. A mismatch is only reported; the sale is still accepted at the device's
        // prices.
        priceMismatch = priceMismatch || unit != menuPrices.value(itemId);
        for (const QJsonValue &option : item.value(QStringLiteral("options")).toArray())
            unit += qint64(option.toObject().value(QStringLiteral("price_delta")).toDouble());
        // Continuing that example, a quantity of 2 adds (40000 + 5000) * 2 = 90000.
        total += unit * qint64(item.value(QStringLiteral("quantity")).toDouble());
    }
    if (total != qint64(body.value(QStringLiteral("total_amount")).toDouble()))
        return offlineOrdersRefused(QStringLiteral("OFFLINE_TOTAL_MISMATCH"),
                                    {QStringLiteral("total_amount không khớp với các món."),
                                     QStringLiteral("total_amount does not match the items")});

    // Used as the answer only when there is no orders data; otherwise the number from
    // addSampleOrder replaces it, though the counter has still moved on.
    int number = desk.nextNumber++;
    if (orders) {
        // Kept in the store's order list too, so the synced sale shows there.
        QJsonArray lines;
        for (const QJsonValue &value : itemsValue.toArray()) {
            const QJsonObject item = value.toObject();
            QJsonArray options;
            // The kept item_price includes the option surcharges, so item_price times quantity
            // over all lines gives the order's total. The options themselves are kept without
            // their price_delta.
            qint64 unit = qint64(item.value(QStringLiteral("unit_price")).toDouble());
            for (const QJsonValue &option : item.value(QStringLiteral("options")).toArray()) {
                options.append(QJsonObject{{QStringLiteral("option_id"), option.toObject().value(QStringLiteral("option_id"))},
                                           {QStringLiteral("option_name"), option.toObject().value(QStringLiteral("option_name"))}});
                unit += qint64(option.toObject().value(QStringLiteral("price_delta")).toDouble());
            }
            lines.append(QJsonObject{{QStringLiteral("menu_item_id"), item.value(QStringLiteral("menu_item_id"))},
                                     {QStringLiteral("item_name"), item.value(QStringLiteral("item_name"))},
                                     {QStringLiteral("item_price"), double(unit)},
                                     {QStringLiteral("quantity"), item.value(QStringLiteral("quantity"))},
                                     {QStringLiteral("note"), item.value(QStringLiteral("note")).toString()},
                                     {QStringLiteral("options"), options}});
        }
        // Stays empty when the seller is not named or not on the staff list; the sale is accepted
        // either way.
        QString sellerName;
        const QString sellerId = body.value(QStringLiteral("sold_by_staff_id")).toString();
        for (const QJsonObject &person : std::as_const(orders->staff)) {
            // The empty test keeps an upload without a seller from matching a staff entry that has
            // no id.
            if (!sellerId.isEmpty() && person.value(QStringLiteral("id")).toString() == sellerId)
                sellerName = person.value(QStringLiteral("full_name")).toString();
        }
        // created_at is the time of the sale and offline_synced_at the time of the upload, both
        // written at UTC+7: a sale at 02:30 UTC is stored as 09:30 with +07:00.
        const QJsonObject order{{QStringLiteral("status"), QStringLiteral("COMPLETED")},
                                {QStringLiteral("payment_status"), QStringLiteral("PAID")},
                                {QStringLiteral("payment_method"), QStringLiteral("CASH")},
                                {QStringLiteral("total_amount"), double(total)},
                                {QStringLiteral("subtotal"), double(total)},
                                {QStringLiteral("shipping_fee"), 0.0},
                                {QStringLiteral("discount_amount"), 0.0},
                                {QStringLiteral("discounts"), QJsonArray()},
                                {QStringLiteral("table_number"), QString()},
                                {QStringLiteral("is_remote"), false},
                                {QStringLiteral("customer_name"), QString()},
                                {QStringLiteral("created_at"), soldAt.toOffsetFromUtc(7 * 3600).toString(Qt::ISODate)},
                                {QStringLiteral("cancel_reason_code"), QString()},
                                {QStringLiteral("cancel_reason"), QString()},
                                {QStringLiteral("source"), QStringLiteral("OFFLINE")},
                                {QStringLiteral("price_mismatch"), priceMismatch},
                                {QStringLiteral("offline_temp_code"), body.value(QStringLiteral("temp_code"))},
                                {QStringLiteral("offline_sold_by_name"), sellerName},
                                {QStringLiteral("offline_synced_at"), now.toOffsetFromUtc(7 * 3600).toString(Qt::ISODate)},
                                {QStringLiteral("delivery_staff_id"), QString()},
                                {QStringLiteral("delivery_staff_name"), QString()},
                                {QStringLiteral("client_order_id"), key},
                                {QStringLiteral("items"), lines}};
        number = int(addSampleOrder(*orders, order, storeId, key).value(QStringLiteral("order_number")).toInteger());
    }
    // Stored last, with the final number, so a resend is answered with the same number as the
    // first upload.
    desk.held.insert(heldKey, HeldOfflineOrder{contentText, number});
    // Only a newly made order passes 201; the replayed answers above leave the status to the
    // default of Reply::json.
    return Reply::json(QJsonObject{{QStringLiteral("order_number"), number},
                                   {QStringLiteral("replayed"), false},
                                   {QStringLiteral("price_mismatch"), priceMismatch},
                                   {QStringLiteral("status"), QStringLiteral("COMPLETED")}},
                       201);
}

}  // namespace

// Counter orders a device kept while the server could not be reached. A
// resend with the same client_order_id is answered from the order already
// made ("replayed"), never with a second order; the same id with another
// order is ORDER_KEY_CONFLICT.
void installOfflineOrdersArea(SampleStore &store)
{
    // The store is the parent and deletes the desk with itself. The route keeps plain pointers to
    // both, so it must not be called after the store is gone.
    auto *desk = new OfflineOrdersDesk(&store);
    SampleStore *owner = &store;
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{store}/offline-orders"),
             [owner, desk](const RecordedRequest &request) { return takeOfflineOrder(*owner, *desk, request); });
}

// Returns false and leaves the mode as it was when the area is not installed or the word is not
// one of the three, which are matched case-sensitively.
bool setOfflineOrdersAnswer(SampleStore &store, const QString &mode)
{
    OfflineOrdersDesk *desk = offlineOrdersDeskOf(store);
    if (!desk || (mode != u"normal" && mode != u"busy" && mode != u"down"))
        return false;
    desk->mode = mode;
    return true;
}

// An empty text means the area is not installed, as the mode itself is never empty.
QString offlineOrdersAnswer(SampleStore &store)
{
    OfflineOrdersDesk *desk = offlineOrdersDeskOf(store);
    return desk ? desk->mode : QString();
}

}  // namespace quoven::standin
