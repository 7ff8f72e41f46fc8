#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace quoven {

// One row of the order list. Money is whole đồng.
struct OrderSummary
{
    QString id;
    qint64 orderNumber = 0;
    QString status = QStringLiteral("PENDING");
    QString paymentStatus = QStringLiteral("PENDING");
    qint64 totalAmount = 0;
    QString tableNumber;
    bool isRemote = false;
    QString customerName;
    QDateTime createdAt;  // the time of reading when missing or unreadable
    QString cancelReasonCode;
    QString cancelReason;
    QString source = QStringLiteral("ONLINE");
    bool priceMismatch = false;
    std::optional<bool> stockDeducted;
    QString deliveryStaffName;
    std::optional<QDateTime> deliveredAt;

    // Fails with RecordParseFailure on a missing text id or a value of the
    // wrong type.
    static OrderSummary fromJson(const QJsonObject &json);
    bool operator==(const OrderSummary &) const = default;
};

struct OrderDetailLine
{
    QString itemName;
    qint64 itemPrice = 0;
    qint64 quantity = 0;
    QString note;
    QStringList options;  // option names, empty ones dropped

    static OrderDetailLine fromJson(const QJsonObject &json);
    bool operator==(const OrderDetailLine &) const = default;
};

struct OrderDiscount
{
    QString eventName;
    QString eventType;
    QString voucherCode;
    qint64 amount = 0;

    static OrderDiscount fromJson(const QJsonObject &json);
    bool operator==(const OrderDiscount &) const = default;
};

// One order in full, the body of the detail reply. It carries no id: the
// caller knows the id it asked for.
struct OrderDetail
{
    qint64 orderNumber = 0;
    QString status = QStringLiteral("PENDING");
    QString paymentStatus = QStringLiteral("PENDING");
    qint64 totalAmount = 0;
    QString tableNumber;
    bool isRemote = false;
    QString customerName;
    QString customerPhone;
    QDateTime createdAt;
    QString paymentMethod;
    QString processedBy;
    qint64 subtotal = 0;
    qint64 shippingFee = 0;
    std::optional<double> customerLat;
    qint64 discountAmount = 0;
    QList<OrderDiscount> discounts;
    QString cancelReasonCode;
    QString cancelReason;
    std::optional<QString> zaloVerifiedId;
    std::optional<QString> zaloVerifiedName;
    std::optional<QString> sessionId;
    QString source = QStringLiteral("ONLINE");
    QString offlineTempCode;
    std::optional<QDateTime> offlineSyncedAt;
    std::optional<qint64> offlineServerTotal;
    bool priceMismatch = false;
    std::optional<bool> stockDeducted;
    QString offlineSoldByName;
    QString deliveryStaffId;
    QString deliveryStaffName;
    std::optional<QDateTime> deliveryClaimedAt;
    std::optional<QDateTime> deliveredAt;
    QList<OrderDetailLine> items;

    static OrderDetail fromJson(const QJsonObject &json);
    bool operator==(const OrderDetail &) const = default;
};

// Reads the `orders` list of a list reply (missing or null: empty); one bad
// element fails the whole list.
// With the reply's bytes, the plain fields (text without escapes, whole
// numbers, true and false) are read straight from them in one pass, and only
// the rest is looked up in the parsed object; the orders are the same.
QList<OrderSummary> orderSummariesFromReply(const QJsonObject &reply, QByteArrayView body = {});

}  // namespace quoven
