/*
 * Turns the settings reply into a StoreProfile, in two separate readings. storeProfileFromJson
 * takes the values from the parsed object and leaves decimalNumberKeys empty; decimalNumberKeysOf
 * scans the raw text for what parsing loses, and the caller joins the two.
 */
#include "store/StoreProfile.h"

#include "core/net/JsonTextWalk.h"
#include "core/session/SignedInUser.h"
#include "core/net/RecordFields.h"

#include <limits>

namespace quoven {

namespace {

// The fallback 0 equals the initial value of the StoreProfile fields read through here; a change
// to one of those defaults has to be made here too.
double storeNumberOf(const QJsonObject &json, QLatin1StringView key)
{
    return recordfields::optionalReal(json, key).value_or(0);
}

// Reads into 64 bits first, so the range is checked before the value is narrowed: 3000000000
// throws instead of wrapping to some other int. A missing radius gives 150, as in StoreProfile.
int storeRadiusOf(const QJsonObject &json)
{
    const std::optional<qint64> radius = recordfields::optionalInteger(json, QLatin1StringView("attendance_radius_m"));
    if (!radius)
        return 150;
    if (*radius > std::numeric_limits<int>::max() || *radius < std::numeric_limits<int>::min())
        throw RecordParseFailure("field attendance_radius_m is out of range");
    return int(*radius);
}

}  // namespace

StoreProfile storeProfileFromJson(const QJsonObject &json)
{
    using recordfields::flag;
    using recordfields::optionalReal;
    using recordfields::text;
    StoreProfile p;
    p.storeName = text(json, QLatin1StringView("store_name"));
    p.logoUrl = text(json, QLatin1StringView("logo_url"));
    p.address = text(json, QLatin1StringView("address"));
    p.phone = text(json, QLatin1StringView("phone"));
    p.wifiName = text(json, QLatin1StringView("wifi_name"));
    p.wifiPassword = text(json, QLatin1StringView("wifi_password"));
    // The field's own initial value serves as the fallback, so the default mode is written in
    // StoreProfile alone; shipping_fee_mode does the same.
    p.pickupMode = text(json, QLatin1StringView("pickup_mode"), p.pickupMode);
    p.serviceFeePercent = storeNumberOf(json, QLatin1StringView("service_fee_percent"));
    p.taxPercent = storeNumberOf(json, QLatin1StringView("tax_percent"));
    p.acceptingOrders = flag(json, QLatin1StringView("accepting_orders"), true);
    // Coordinates stay optional instead of falling back to 0, because 0 is a real coordinate and
    // hasLocation() would count it as set.
    p.storeLat = optionalReal(json, QLatin1StringView("store_lat"));
    p.storeLng = optionalReal(json, QLatin1StringView("store_lng"));
    p.shippingEnabled = flag(json, QLatin1StringView("shipping_enabled"), false);
    p.shippingFreeRadiusKm = storeNumberOf(json, QLatin1StringView("shipping_free_radius_km"));
    p.shippingFeeMode = text(json, QLatin1StringView("shipping_fee_mode"), p.shippingFeeMode);
    p.shippingFlatFee = storeNumberOf(json, QLatin1StringView("shipping_flat_fee"));
    p.shippingBaseFee = storeNumberOf(json, QLatin1StringView("shipping_base_fee"));
    p.shippingPerKmFee = storeNumberOf(json, QLatin1StringView("shipping_per_km_fee"));
    p.shippingMaxDistanceKm = storeNumberOf(json, QLatin1StringView("shipping_max_distance_km"));
    p.weatherSurchargeEnabled = flag(json, QLatin1StringView("weather_surcharge_enabled"), false);
    p.weatherSurchargeFee = storeNumberOf(json, QLatin1StringView("weather_surcharge_fee"));
    p.attendanceRadiusM = storeRadiusOf(json);
    return p;
}

QStringList decimalNumberKeysOf(const QByteArray &document)
{
    QStringList keys;
    // A path of one named part is a top-level key: {"tax_percent": 5.0, "a": {"b": 1.5}} yields
    // "tax_percent" alone.
    walkJsonText(document, [&keys](const QList<JsonPathPart> &path, JsonTextKind kind, QByteArrayView raw) {
        if (kind == JsonTextKind::number && path.size() == 1 && !path.first().isIndex()
            && jsonNumberWrittenAsReal(raw))
            keys << path.first().key;
    });
    return keys;
}

}  // namespace quoven
