#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace quoven {

// The records of the sales report replies. Readers throw RecordParseFailure
// for a value of the wrong JSON type; keys read and not kept are still
// type-checked.

struct PaymentMethodShare
{
    QString method = QStringLiteral("UNKNOWN");  // "CASH", "ZALOPAY" …
    double revenue = 0;
    bool operator==(const PaymentMethodShare &) const = default;
};

struct PaymentMix
{
    double totalRevenue = 0;
    QList<PaymentMethodShare> methods;
    bool operator==(const PaymentMix &) const = default;
};

struct SalesPoint
{
    QString label;
    double revenue = 0;
    bool operator==(const SalesPoint &) const = default;
};

struct SalesSeries
{
    QString granularity = QStringLiteral("day");  // "hour" for hourly points
    QList<SalesPoint> points;
    bool operator==(const SalesSeries &) const = default;
};

struct BestSeller
{
    QString name;
    qint64 quantitySold = 0;
    bool operator==(const BestSeller &) const = default;
};

struct DailySalesSummary
{
    qint64 totalOrders = 0;
    double grossRevenue = 0;
    double paidRevenue = 0;
    qint64 guests = 0;
    double avgOrder = 0;
    qint64 offlineOrders = 0;
    double offlineRevenue = 0;
    qint64 offlinePriceMismatch = 0;
    qint64 offlineStockNotDeducted = 0;
    bool operator==(const DailySalesSummary &) const = default;
};

PaymentMethodShare parsePaymentMethodShare(const QJsonObject &json);
PaymentMix parsePaymentMix(const QJsonObject &json);
SalesPoint parseSalesPoint(const QJsonObject &json);
SalesSeries parseSalesSeries(const QJsonObject &json);
BestSeller parseBestSeller(const QJsonObject &json);
// The "items" list of a best-sellers reply ([] when absent).
QList<BestSeller> parseBestSellers(const QJsonObject &reply);
DailySalesSummary parseDailySales(const QJsonObject &json);

}  // namespace quoven
