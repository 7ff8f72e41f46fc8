#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace quoven {

// One wallet transaction.
struct ZnsWalletEntry
{
    QString type;  // NAP, TRU, HOAN; anything else is an adjustment
    qint64 amount = 0;  // signed change of the balance
    qint64 balanceAfter = 0;
    QString note;
    QString byName;
    std::optional<QDateTime> createdAt;

    static ZnsWalletEntry fromJson(const QJsonObject &json);
    bool operator==(const ZnsWalletEntry &) const = default;
};

// The store's prepaid Zalo message wallet (GET "/stores/{id}/zns/wallet").
struct ZnsWallet
{
    qint64 balance = 0;
    qint64 unitFee = 0;
    qint64 freeQuota = 0;
    qint64 freeLeft = 0;
    qint64 messagesLeft = 0;
    bool low = false;
    QList<qint64> topupAmounts;
    bool topupAvailable = false;
    QList<ZnsWalletEntry> recent;

    // Fails with RecordParseFailure when a text is not text, a list is not a
    // list, or an offered amount is not a number.
    static ZnsWallet fromJson(const QJsonObject &json);
    bool operator==(const ZnsWallet &) const = default;
};

// A payment request for topping the wallet up.
struct ZnsTopUp
{
    QString id;
    qint64 amount = 0;
    QString status;  // PAID, CANCELLED, EXPIRED; anything else is waiting
    QString checkoutUrl;
    QString qrCode;
    QString accountNumber;
    QString accountName;
    QString transferContent;
    std::optional<QDateTime> expiresAt;

    static ZnsTopUp fromJson(const QJsonObject &json);
    bool operator==(const ZnsTopUp &) const = default;

    bool isPaid() const { return status == u"PAID"; }
    bool isClosed() const { return status == u"CANCELLED" || status == u"EXPIRED"; }
    // Closed, or its expiry lies before `now`.
    bool isExpiredAt(const QDateTime &now) const;
};

// The time left until the top-up expires: "—" without an expiry, "0:00"
// once passed, else minutes (not padded) ":" seconds ("2:05").
QString znsTopUpCountdown(const ZnsTopUp &topUp, const QDateTime &now);

// Whether `address` is an https address with a host: the only kind of
// payment page the app opens.
bool isHttpsUrl(const QString &address);

// formatMoney with "+" in front from 1 đồng up.
QString formatSignedMoney(qint64 amount);

}  // namespace quoven
