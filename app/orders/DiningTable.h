#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace quoven {

// A dining table of the store as the server describes it.
struct DiningTable
{
    QString id;
    QString tableNumber;
    QString status = QStringLiteral("ACTIVE");
    bool qrEnabled = false;
    qint64 scanCount = 0;
    bool hasActiveSession = false;
    QString qrUrl;
    QString pricingMode = QStringLiteral("NONE");
    qint64 hourlyPrice = 0;
    std::optional<QDateTime> sessionStartedAt;
    qint64 sessionTotal = 0;
    qint64 sessionUnpaidTotal = 0;

    // Fails with RecordParseFailure on a missing id or a mistyped value.
    static DiningTable fromJson(const QJsonObject &json);
    bool operator==(const DiningTable &) const = default;
};

// Priced by the hour: "HOURLY" with a price above 0.
bool hourlyPricingActive(const DiningTable &table);
// Nothing left to pay: no unpaid total and no running hourly charge.
bool tableSessionSettled(const DiningTable &table);

}  // namespace quoven
