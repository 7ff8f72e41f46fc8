#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace quoven {

// The store's profile and operating settings, as the server keeps them at
// "/stores/{id}/settings". Numbers are kept as they came (whole or decimal);
// the store counts as located only when both coordinates are set.
struct StoreProfile
{
    QString storeName;
    QString logoUrl;  // "" = no logo
    QString address;
    QString phone;
    QString wifiName;
    QString wifiPassword;
    QString pickupMode = QStringLiteral("COUNTER");  // "COUNTER" or "TABLE"
    double serviceFeePercent = 0;
    double taxPercent = 0;
    bool acceptingOrders = true;
    std::optional<double> storeLat;
    std::optional<double> storeLng;
    bool shippingEnabled = false;
    double shippingFreeRadiusKm = 0;
    QString shippingFeeMode = QStringLiteral("FLAT");  // "FLAT" or "BASE_PER_KM"
    double shippingFlatFee = 0;
    double shippingBaseFee = 0;
    double shippingPerKmFee = 0;
    double shippingMaxDistanceKm = 0;  // 0 = unlimited
    bool weatherSurchargeEnabled = false;
    double weatherSurchargeFee = 0;
    int attendanceRadiusM = 150;
    // The keys whose number came written as a decimal (5.0 rather than 5):
    // the settings form writes a number back the way the server holds it.
    QStringList decimalNumberKeys;

    bool hasLocation() const { return storeLat.has_value() && storeLng.has_value(); }
    bool operator==(const StoreProfile &) const = default;
};

// Reads the settings document. A missing or null key keeps the field's
// default; a value of the wrong kind under a known key throws
// RecordParseFailure, so a half-understood document is never shown or saved
// back. The radius drops its fraction (150.9 reads as 150).
StoreProfile storeProfileFromJson(const QJsonObject &json);

// The top-level keys of a JSON object text whose number is written as a
// decimal ("5.0", "7.5", "1e3"): a parsed document keeps 5.0 as the whole
// number 5, so the settings form reads this from the text it came in.
QStringList decimalNumberKeysOf(const QByteArray &document);

}  // namespace quoven
