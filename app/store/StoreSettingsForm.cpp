/*
 * Carries the store settings between a loaded profile and the form, in both directions.
 * StoreSettingsValues::fromProfile writes the profile out as field texts, and
 * buildStoreSettingsBody reads the texts back into the document of a save. The check for unsaved
 * changes compares the form with that same written-out form, so the number formatting here also
 * decides what counts as an edit. Number texts that cannot be read become refusals tied to a
 * field, and storeSettingsServerRefusal maps a server's refusal to the same fields. The length
 * check stands apart: building the body does not run it, so the caller has to.
 */
#include "store/StoreSettingsForm.h"

#include "core/errors/ApiErrorBody.h"
#include "ui/ClampedWhole.h"
#include "ui/Format.h"
#include "ui/Validators.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace quoven {

namespace {

constexpr int kNameLimit = 255;
constexpr int kPhoneLimit = 32;
constexpr int kWifiLimit = 255;

// The key must be spelled as in the server's document, because decimalNumberKeys holds the keys
// exactly as they were scanned from it.
bool arrivedAsDecimal(const StoreProfile &profile, QLatin1StringView key)
{
    return profile.decimalNumberKeys.contains(QString(key));
}

// Fee amounts are shown as grouped whole numbers; buildStoreSettingsBody reads them back with
// parseDigits, not with readNumber.
QString amountText(double amount)
{
    return groupThousands(clampedWhole(amount));
}

// "12", "-3": digits only, with an optional minus.
bool isWholeText(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    return whole.match(text).hasMatch();
}

// "7.5", ".5", "5.": a point for the decimals; no comma, no exponent, no
// words such as "nan" that a general number reader would take.
bool isDecimalText(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return decimal.match(text).hasMatch();
}

// Refusal is the absent optional and not a JSON null, because null is a proper value here: it is
// what an emptied coordinate sends.
struct NumberRead
{
    std::optional<QJsonValue> value;  // none: refused
};

// A fee or distance: whole when it reads as one, else a decimal; 0 when
// empty.
NumberRead readNumber(const QString &raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return {QJsonValue(0)};
    // Whole texts go first so that "5" is sent as the integer 5, while "7.5" falls to the decimal
    // branch. The sign is not checked: "-3" reads as -3 and is left for the server to refuse.
    if (isWholeText(text)) {
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        // A whole number too long for 64 bits, such as one of 25 digits, is not refused here:
        // isDecimalText accepts plain digits too, so it goes on as a double.
        if (ok)
            return {QJsonValue(whole)};
    }
    if (isDecimalText(text)) {
        bool ok = false;
        // The C locale fixes the point as decimal separator, whatever language the app or system
        // runs in.
        const double value = QLocale::c().toDouble(text, &ok);
        // Several hundred digits match the pattern yet exceed what a double can hold; such a text
        // ends as a refusal.
        if (ok && std::isfinite(value))
            return {QJsonValue(value)};
    }
    return {};
}

// An emptied field sends the loaded radius again, so clearing it changes nothing. "150" reads as
// 150; "150.5" and "150m" are refused, as is a whole number outside the int range, which
// storeProfileFromJson would fail on at the next load.
NumberRead readRadius(const QString &raw, int loaded)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return {QJsonValue(loaded)};
    bool ok = false;
    // ok stays false unless the text is whole and also fits 64 bits, so the one test below catches
    // both wrong characters and overflow.
    const qint64 whole = isWholeText(text) ? text.toLongLong(&ok) : 0;
    if (!ok || whole > std::numeric_limits<int>::max() || whole < std::numeric_limits<int>::min())
        return {};
    return {QJsonValue(whole)};
}

// The limit is inclusive on both sides: with 90, "90" and "-90" pass and "90.5" is refused. An
// empty field gives null, which clears the stored coordinate, and not 0, which would be a place.
NumberRead readCoordinate(const QString &raw, double limit)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return {QJsonValue(QJsonValue::Null)};
    if (!isDecimalText(text))
        return {};
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > limit)
        return {};
    return {QJsonValue(value)};
}

// The radius and the coordinates have sentences of their own, as their rules are narrower; the fee
// and distance fields leave the switch and share the general one.
QString refusalText(const AppLocalizations &texts, StoreNumberField field)
{
    switch (field) {
    case StoreNumberField::attendanceRadius:
        return pickText(texts, QStringLiteral("Nhập số mét là số nguyên, ví dụ 150."),
                        QStringLiteral("Enter the metres as a whole number, e.g. 150."));
    case StoreNumberField::latitude:
        return pickText(texts,
                        QStringLiteral("Vĩ độ là số từ -90 đến 90, dùng dấu chấm cho phần thập phân, ví dụ 10.762622."),
                        QStringLiteral("Latitude is a number from -90 to 90 with a point for decimals, e.g. 10.762622."));
    case StoreNumberField::longitude:
        return pickText(
            texts, QStringLiteral("Kinh độ là số từ -180 đến 180, dùng dấu chấm cho phần thập phân, ví dụ 106.660172."),
            QStringLiteral("Longitude is a number from -180 to 180 with a point for decimals, e.g. 106.660172."));
    case StoreNumberField::serviceFee:
    case StoreNumberField::tax:
    case StoreNumberField::freeRadius:
    case StoreNumberField::maxDistance:
        break;
    }
    return pickText(texts, QStringLiteral("Nhập một số, dùng dấu chấm cho phần thập phân, ví dụ 7.5."),
                    QStringLiteral("Enter a number, with a point for decimals, e.g. 7.5."));
}

}  // namespace

QString storeNumberText(double value, bool decimal)
{
    // Infinity counts as integral in the test below, and a non-finite value has no integer to be
    // cast to, so both kinds leave here.
    if (!std::isfinite(value))
        return QString::number(value);
    const bool integral = std::trunc(value) == value;
    // Below this bound a double holds whole numbers exactly and the cast to qint64 cannot
    // overflow. Larger whole values take the decimal path and end in ".0".
    if (integral && !decimal && std::abs(value) < 9.0e15)
        return QString::number(qint64(value));
    // Format 'f' avoids an exponent, which isDecimalText would refuse when the untouched field is
    // read back on a save.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

// The decimal flag is always set here, so a coordinate's text does not depend on
// decimalNumberKeys.
QString storeCoordinateText(std::optional<double> value)
{
    return value ? storeNumberText(*value, true) : QString();
}

// The same profile has to give the same texts each time, since hasUnsavedStoreSettings calls this
// again to learn what the form showed at first. acceptingOrdersTouched keeps its initial false.
StoreSettingsValues StoreSettingsValues::fromProfile(const StoreProfile &p)
{
    StoreSettingsValues v;
    v.storeName = p.storeName;
    v.logoUrl = p.logoUrl;
    v.address = p.address;
    v.phone = p.phone;
    v.wifiName = p.wifiName;
    v.wifiPassword = p.wifiPassword;
    v.pickupMode = p.pickupMode;
    v.serviceFee = storeNumberText(p.serviceFeePercent, arrivedAsDecimal(p, QLatin1StringView("service_fee_percent")));
    v.tax = storeNumberText(p.taxPercent, arrivedAsDecimal(p, QLatin1StringView("tax_percent")));
    v.attendanceRadius = QString::number(p.attendanceRadiusM);
    v.latitude = storeCoordinateText(p.storeLat);
    v.longitude = storeCoordinateText(p.storeLng);
    v.shippingEnabled = p.shippingEnabled;
    v.freeRadius =
        storeNumberText(p.shippingFreeRadiusKm, arrivedAsDecimal(p, QLatin1StringView("shipping_free_radius_km")));
    v.feeMode = p.shippingFeeMode;
    v.flatFee = amountText(p.shippingFlatFee);
    v.baseFee = amountText(p.shippingBaseFee);
    v.perKmFee = amountText(p.shippingPerKmFee);
    v.maxDistance =
        storeNumberText(p.shippingMaxDistanceKm, arrivedAsDecimal(p, QLatin1StringView("shipping_max_distance_km")));
    v.surchargeEnabled = p.weatherSurchargeEnabled;
    v.surchargeFee = amountText(p.weatherSurchargeFee);
    v.acceptingOrders = p.acceptingOrders;
    return v;
}

bool hasUnsavedStoreSettings(const StoreSettingsValues &values, const StoreProfile &loaded)
{
    return hasUnsavedStoreSettings(values, StoreSettingsValues::fromProfile(loaded));
}

// A touched switch is enough by itself, even when it was turned back to where it began, because
// the next save will send it.
bool hasUnsavedStoreSettings(const StoreSettingsValues &values, const StoreSettingsValues &loadedShown)
{
    if (values.acceptingOrdersTouched)
        return true;
    // Every field compares exactly, blanks included; the accepting-orders
    // switch counts through its touched flag only.
    StoreSettingsValues shown = loadedShown;
    // Copying both switch fields makes them equal on the two sides, so operator== decides on the
    // remaining ones. A field added to StoreSettingsValues is thereby compared without a change
    // here.
    shown.acceptingOrders = values.acceptingOrders;
    shown.acceptingOrdersTouched = values.acceptingOrdersTouched;
    return !(shown == values);
}

// The order of the list decides which field is reported when several are too long. The address and
// the logo URL are not checked.
std::optional<QString> storeSettingsTooLong(const AppLocalizations &texts, const StoreSettingsValues &values)
{
    return firstTooLongError(texts, {{values.storeName, kNameLimit},
                                     {values.phone, kPhoneLimit},
                                     {values.wifiName, kWifiLimit},
                                     {values.wifiPassword, kWifiLimit}});
}

std::optional<StoreNumberRefusal> storeSettingsServerRefusal(const AppLocalizations &texts, const QJsonValue &body)
{
    // The server names the key first ("service_fee_percent must be a number").
    const std::optional<QString> message = apiErrorMessageFromBody(body);
    if (!message)
        return std::nullopt;
    // The first word has to equal a key exactly; a message that opens with anything else ends in
    // nullopt, and the caller must then show the failure in another way.
    const QString key = message->section(u' ', 0, 0);
    static const QList<QPair<QString, StoreNumberField>> keys{
        {QStringLiteral("service_fee_percent"), StoreNumberField::serviceFee},
        {QStringLiteral("tax_percent"), StoreNumberField::tax},
        {QStringLiteral("attendance_radius_m"), StoreNumberField::attendanceRadius},
        {QStringLiteral("store_lat"), StoreNumberField::latitude},
        {QStringLiteral("store_lng"), StoreNumberField::longitude},
        {QStringLiteral("shipping_free_radius_km"), StoreNumberField::freeRadius},
        {QStringLiteral("shipping_max_distance_km"), StoreNumberField::maxDistance},
    };
    for (const auto &[name, field] : keys) {
        if (name != key)
            continue;
        // For the radius and the coordinates the sentence of the local check already states the
        // rule. The other four need a different one: readNumber lets "-3" through, so "enter a
        // number" would not tell the owner what is wrong.
        switch (field) {
        case StoreNumberField::attendanceRadius:
        case StoreNumberField::latitude:
        case StoreNumberField::longitude:
            return StoreNumberRefusal{field, refusalText(texts, field)};
        case StoreNumberField::serviceFee:
        case StoreNumberField::tax:
        case StoreNumberField::freeRadius:
        case StoreNumberField::maxDistance:
            break;
        }
        // A number that reads but is refused: below 0.
        return StoreNumberRefusal{field, pickText(texts, QStringLiteral("Nhập một số từ 0 trở lên, ví dụ 7.5."),
                                                  QStringLiteral("Enter a number of 0 or more, e.g. 7.5."))};
    }
    return std::nullopt;
}

// Runs through all fields even after a refusal, so that each unreadable number can be marked at
// once. The loaded profile serves just the radius, as the value of an emptied field.
StoreSettingsBuild buildStoreSettingsBody(const AppLocalizations &texts, const StoreSettingsValues &values,
                                          const StoreProfile &loaded)
{
    StoreSettingsBuild build;
    StoreSettingsBody &body = build.body;
    const auto put = [&body](const char *key, QJsonValue value) {
        body.append({QString::fromLatin1(key), std::move(value)});
    };
    const auto number = [&](const char *key, StoreNumberField field, NumberRead read) {
        if (!read.value) {
            build.refusals.append({field, refusalText(texts, field)});
            return;
        }
        put(key, *read.value);
    };
    // Amounts have no way to refuse: whatever parseDigits makes of the text is sent.
    const auto amount = [&](const char *key, const QString &text) { put(key, QJsonValue(parseDigits(text))); };

    // Texts are trimmed here but compared untrimmed in hasUnsavedStoreSettings, so a blank typed
    // at the end counts as unsaved although it is not sent.
    put("store_name", values.storeName.trimmed());
    put("logo_url", values.logoUrl.trimmed());
    put("address", values.address.trimmed());
    put("phone", values.phone.trimmed());
    put("wifi_name", values.wifiName.trimmed());
    put("wifi_password", values.wifiPassword.trimmed());
    // A mode other than "TABLE" goes out as "COUNTER", so an empty or unknown choice still sends
    // one of the two; the fee mode below falls back to "FLAT" likewise.
    put("pickup_mode", values.pickupMode == u"TABLE" ? QStringLiteral("TABLE") : QStringLiteral("COUNTER"));
    number("service_fee_percent", StoreNumberField::serviceFee, readNumber(values.serviceFee));
    number("tax_percent", StoreNumberField::tax, readNumber(values.tax));
    number("attendance_radius_m", StoreNumberField::attendanceRadius,
           readRadius(values.attendanceRadius, loaded.attendanceRadiusM));
    number("store_lat", StoreNumberField::latitude, readCoordinate(values.latitude, 90));
    number("store_lng", StoreNumberField::longitude, readCoordinate(values.longitude, 180));
    put("shipping_enabled", values.shippingEnabled);
    number("shipping_free_radius_km", StoreNumberField::freeRadius, readNumber(values.freeRadius));
    put("shipping_fee_mode",
        values.feeMode == u"BASE_PER_KM" ? QStringLiteral("BASE_PER_KM") : QStringLiteral("FLAT"));
    amount("shipping_flat_fee", values.flatFee);
    amount("shipping_base_fee", values.baseFee);
    amount("shipping_per_km_fee", values.perKmFee);
    number("shipping_max_distance_km", StoreNumberField::maxDistance, readNumber(values.maxDistance));
    put("weather_surcharge_enabled", values.surchargeEnabled);
    amount("weather_surcharge_fee", values.surchargeFee);
    // An untouched switch is left out, so a save does not send back the value the form opened
    // with, which may have changed on the server since.
    if (values.acceptingOrdersTouched)
        put("accepting_orders", values.acceptingOrders);
    // The readable fields were already added by now; clearing them keeps a caller from sending a
    // partial document next to refusals.
    if (!build.refusals.isEmpty())
        body.clear();
    return build;
}

}  // namespace quoven
