#pragma once

#include "core/texts/AppTexts.h"
#include "store/StoreProfile.h"

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace quoven {

// What the store settings form holds: every text exactly as it stands in its
// field, and the choices and switches. It is filled once from the profile the
// form opened with; later profiles do not refill it.
struct StoreSettingsValues
{
    QString storeName;
    QString logoUrl;
    QString address;
    QString phone;
    QString wifiName;
    QString wifiPassword;
    QString pickupMode;
    QString serviceFee;
    QString tax;
    QString attendanceRadius;
    QString latitude;
    QString longitude;
    bool shippingEnabled = false;
    QString freeRadius;
    QString feeMode;
    QString flatFee;
    QString baseFee;
    QString perKmFee;
    QString maxDistance;
    bool surchargeEnabled = false;
    QString surchargeFee;
    bool acceptingOrders = true;
    // Set the first time the accepting-orders switch changes; never cleared
    // while the form lives, so the switch's value is sent on every later save.
    bool acceptingOrdersTouched = false;

    static StoreSettingsValues fromProfile(const StoreProfile &profile);
    bool operator==(const StoreSettingsValues &) const = default;
};

// The number fields a save reads; each refuses text that is not its kind.
enum class StoreNumberField { serviceFee, tax, attendanceRadius, latitude, longitude, freeRadius, maxDistance };

// A number as the profile holds it: 5 for a whole number that came as one,
// 5.0 for a decimal without a fraction, else the fewest digits that read
// back to the value (7.5, 10.762622).
QString storeNumberText(double value, bool decimal);
// A coordinate, always a decimal ("" when none): a stored 10 is "10.0".
QString storeCoordinateText(std::optional<double> value);

// Whether saving would change anything: any field differs from the loaded
// profile as the form would have shown it, or the accepting-orders switch
// was touched.
bool hasUnsavedStoreSettings(const StoreSettingsValues &values, const StoreProfile &loaded);
// The same against the loaded profile already written out as the form shows
// it (StoreSettingsValues::fromProfile), for a check on every keystroke.
bool hasUnsavedStoreSettings(const StoreSettingsValues &values, const StoreSettingsValues &loadedShown);

// The first text over its limit (store name 255, phone 32, Wi-Fi name and
// password 255, counted after trimming), as the kit's too-long sentence.
std::optional<QString> storeSettingsTooLong(const AppLocalizations &texts, const StoreSettingsValues &values);

// A number field whose text does not read as its kind, with the sentence
// shown under it.
struct StoreNumberRefusal
{
    StoreNumberField field;
    QString message;
    bool operator==(const StoreNumberRefusal &) const = default;
};

// The save's document, keys in the order they are built.
using StoreSettingsBody = QList<QPair<QString, QJsonValue>>;

struct StoreSettingsBuild
{
    StoreSettingsBody body;                 // empty when refused
    QList<StoreNumberRefusal> refusals;     // every unreadable number field
};

// Builds the save's document from the form. Every key is sent, whether its
// field is on screen or not; accepting_orders only once its switch was
// touched. An empty number field keeps its meaning (0 for a fee or distance,
// the loaded radius, null for a coordinate, which clears it); a field that
// holds text that does not read as its kind (letters, a comma for the
// decimal point, a fraction of a metre, a coordinate off the globe) refuses
// the whole save instead of sending a value the owner did not type.
StoreSettingsBuild buildStoreSettingsBody(const AppLocalizations &texts, const StoreSettingsValues &values,
                                          const StoreProfile &loaded);

// The number field a refused save's reply (HTTP 400) names, with the
// sentence shown under it in the screen's language (never the server's own
// field text); none when the reply names no number field.
std::optional<StoreNumberRefusal> storeSettingsServerRefusal(const AppLocalizations &texts, const QJsonValue &body);

}  // namespace quoven
