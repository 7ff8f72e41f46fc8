#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <stdexcept>

namespace quoven {

// One option picked on a line of an order sold offline.
struct OfflineOrderOption
{
    QString id;       // "id"
    QString name;     // "ten"
    qint64 surcharge = 0;  // "phu_thu", whole đồng
    bool operator==(const OfflineOrderOption &) const = default;
};

// One cart line as it was at the sale.
struct OfflineOrderLine
{
    QString menuItemId;  // "mon_id"
    QString name;        // "ten"
    qint64 basePrice = 0;  // "gia_goc", without options
    qint64 quantity = 0;   // "so_luong"
    QString note;          // "ghi_chu"
    QList<OfflineOrderOption> options;  // "tuy_chon"
    bool operator==(const OfflineOrderLine &) const = default;
};

// A counter order paid in cash while the server could not be reached, held
// on this device until the server accepts it.
struct OfflineOrder
{
    QString key;        // "khoa": the order's client_order_id, unique in the queue
    QString storeId;    // "store_id"
    QString tempCode;   // "ma_tam"
    QDateTime soldAt;   // "ban_luc", UTC
    QList<OfflineOrderLine> lines;  // "mon"
    QString sellerId;   // "nguoi_ban_id"
    QString sellerName; // "nguoi_ban"
    QString errorCode;  // "ma_loi": "" while waiting
    QString errorMessage;  // "cau_loi": the server's own text, kept, never shown
    int sendCount = 0;  // "so_lan_gui"

    bool isWaiting() const { return errorCode.isEmpty(); }
    bool isRejected() const { return !errorCode.isEmpty(); }
    bool operator==(const OfflineOrder &) const = default;
};

// A stored record that cannot be read back (a missing required key, a value
// of the wrong type, a time that does not parse).
class OfflineRecordUnreadable : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Unit price with options and the order total; all whole đồng, no rounding.
qint64 offlineLineUnitPrice(const OfflineOrderLine &line);
qint64 offlineOrderTotal(const OfflineOrder &order);

// "2026-12-15T03:04:05.123Z": milliseconds always, microseconds never (the
// clock keeps none), UTC.
QString offlineTimeText(const QDateTime &time);

// The stored form: exactly the stored keys, in their order.
QJsonObject offlineOrderToJson(const OfflineOrder &order);
// Throws OfflineRecordUnreadable.
OfflineOrder offlineOrderFromJson(const QJsonObject &object);
OfflineOrderLine offlineLineFromJson(const QJsonObject &object);

// The body of POST /stores/{s}/offline-orders, and its text with the keys
// in their order (the text is what is sent).
QJsonObject offlineOrderToUploadJson(const OfflineOrder &order);
QJsonObject offlineLineToUploadJson(const OfflineOrderLine &line);
QByteArray offlineOrderUploadText(const OfflineOrder &order);
QByteArray offlineLineUploadText(const OfflineOrderLine &line);

// The stored queue as one JSON array text, records in queue order.
QByteArray offlineQueueToText(const QList<OfflineOrder> &records);

}  // namespace quoven
