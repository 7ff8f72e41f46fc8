/*
 * Sends a counter order to the server and, for a sale made without it, builds the record kept on
 * the device. The online path joins the item text and the order key into a body, posts it and
 * reads the short answer. The offline path makes a temporary code and copies the cart into an
 * OfflineOrder. Both take the key from the caller, and using the same one ties the two attempts
 * together.
 */
#include "orders/OrderSubmission.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiPath.h"
#include "core/session/SignedInUser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <cmath>

namespace quoven {

CreateOrderReply CreateOrderReply::fromJson(const QJsonValue &body)
{
    const QJsonObject object = body.toObject();
    const QJsonValue orderId = object.value(QLatin1StringView("order_id"));
    // A missing order_id passes, but null is a value that is not a text and so throws. The id is
    // only checked, not kept.
    if (!orderId.isUndefined() && !orderId.isString())
        throw RecordParseFailure("CreateOrderReply: order_id is not a text");
    CreateOrderReply reply;
    const QJsonValue replayed = object.value(QLatin1StringView("replayed"));
    reply.replayed = replayed.isBool() && replayed.toBool();
    reply.status = object.value(QLatin1StringView("status")).toString();
    return reply;
}

QString storeOrdersPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"orders"});
}

QByteArray createOrderBodyText(const QByteArray &itemsText, const QString &key)
{
    QByteArray text("{\"items\":");
    // Spliced in as it stands, so the caller must supply complete, valid JSON.
    text += itemsText;
    if (!key.isEmpty()) {
        // A QJsonDocument holds only an array or an object, so the key is escaped inside a
        // one-element array and the brackets are cut off: ["ab"] is 6 bytes, and the 4 from
        // position 1 are "ab" with its quotes.
        const QByteArray wrapped = QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact);
        text += ",\"client_order_id\":";
        text += wrapped.mid(1, wrapped.size() - 2);
    }
    text += '}';
    return text;
}

QCoro::Task<CreateOrderReply> createOrder(std::shared_ptr<ApiClient> client, QString storeId, QByteArray itemsText,
                                          QString key)
{
    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.path = storeOrdersPath(storeId);
    options.body = RequestBody::bytes(createOrderBodyText(itemsText, key), QByteArrayLiteral("application/json"));
    options.receiveTimeout = std::chrono::duration_cast<std::chrono::milliseconds>(createOrderReceiveTimeout);
    const ApiReply reply = co_await client->send(options);
    co_return CreateOrderReply::fromJson(reply.json);
}

QString offlineTempCode(const QDateTime &soldAtLocal, QRandomGenerator *random)
{
    QRandomGenerator &source = random ? *random : *QRandomGenerator::system();
    const QTime time = soldAtLocal.time();
    // The hour and minute are padded to two digits, so a sale at 9:05 gives "N0905-". Two
    // characters out of 31 allow 961 endings, so codes can repeat within a minute.
    QString code = QStringLiteral("N%1%2-").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
    for (int i = 0; i < 2; ++i)
        code += offlineTempCodeAlphabet.at(int(source.bounded(quint32(offlineTempCodeAlphabet.size()))));
    return code;
}

OfflineOrder buildOfflineOrder(const QList<CartLine> &lines, const QString &key, const QString &storeId,
                               const QDateTime &soldAt, const QString &tempCode,
                               const std::optional<SignedInUser> &seller)
{
    OfflineOrder order;
    order.key = key;
    order.storeId = storeId;
    order.tempCode = tempCode;
    // Stored in UTC, while the code shows the store's local time.
    order.soldAt = soldAt.toUTC();
    for (const CartLine &line : lines) {
        OfflineOrderLine stored;
        stored.menuItemId = line.menuItemId;
        stored.name = line.name;
        stored.basePrice = line.unitPrice;
        stored.quantity = line.quantity;
        stored.note = line.note;
        for (const CartOption &option : line.options)
            stored.options.append(OfflineOrderOption{option.optionId, option.name, qint64(std::llround(option.priceDelta))});
        order.lines.append(stored);
    }
    order.sellerId = seller ? seller->id : QString();
    order.sellerName = seller ? seller->fullName : QString();
    return order;
}

}  // namespace quoven
