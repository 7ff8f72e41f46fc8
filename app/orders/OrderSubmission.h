#pragma once

#include "orders/OfflineOrder.h"
#include "orders/OrderCart.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonValue>
#include <chrono>
#include <memory>
#include <optional>

class QRandomGenerator;

namespace quoven {

class ApiClient;
struct SignedInUser;

// The server's answer to a new counter order. `replayed` is true only for
// the JSON value true: the server answered a key it already holds with the
// order it made then, whose `status` says what became of it.
struct CreateOrderReply
{
    bool replayed = false;
    QString status;

    // A body that is not an object reads as an empty one. Throws
    // RecordParseFailure when "order_id" is there but not a text.
    static CreateOrderReply fromJson(const QJsonValue &body);
    bool operator==(const CreateOrderReply &) const = default;
};

// A counter order that gets no answer in this time is treated as a server
// out of reach; the key makes a resend of it safe.
inline constexpr std::chrono::seconds createOrderReceiveTimeout{20};

QString storeOrdersPath(const QString &storeId);
// {"items": the item list, "client_order_id": key} with the keys in that
// order; the key is left out when empty.
QByteArray createOrderBodyText(const QByteArray &itemsText, const QString &key);

// POST /stores/{storeId}/orders. Client failures propagate unchanged.
QCoro::Task<CreateOrderReply> createOrder(std::shared_ptr<ApiClient> client, QString storeId, QByteArray itemsText,
                                          QString key);

// "N" + HHmm of the sale on the store's clock + "-" + two characters of
// "ABCDEFGHJKMNPQRSTUVWXYZ23456789" from the secure source unless another
// generator is given.
QString offlineTempCode(const QDateTime &soldAtLocal, QRandomGenerator *random = nullptr);
inline const QString offlineTempCodeAlphabet = QStringLiteral("ABCDEFGHJKMNPQRSTUVWXYZ23456789");

// The device record of a cart sold for cash while the server is out of
// reach. Its key is the client order id the online attempt carried, so a
// server that did store that attempt answers the later upload as a replay.
OfflineOrder buildOfflineOrder(const QList<CartLine> &lines, const QString &key, const QString &storeId,
                               const QDateTime &soldAt, const QString &tempCode,
                               const std::optional<SignedInUser> &seller);

}  // namespace quoven
