#include "store/StoreProfile.h"

#include "core/session/SignedInUser.h"
#include "orders/RecordFields.h"

#include <limits>

namespace quoven {

namespace {

double storeNumberOf(const QJsonObject &json, QLatin1StringView key)
{
    return recordfields::optionalReal(json, key).value_or(0);
}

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
    p.pickupMode = text(json, QLatin1StringView("pickup_mode"), p.pickupMode);
    p.serviceFeePercent = storeNumberOf(json, QLatin1StringView("service_fee_percent"));
    p.taxPercent = storeNumberOf(json, QLatin1StringView("tax_percent"));
    p.acceptingOrders = flag(json, QLatin1StringView("accepting_orders"), true);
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
    // A small walk over the top level of the object: strings are skipped
    // with their escapes, nested values by depth; a key at depth 1 followed
    // by a number with a point or an exponent is noted.
    QStringList keys;
    int depth = 0;
    QByteArray lastKey;
    bool afterColon = false;
    const qsizetype size = document.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char ch = document.at(i);
        if (ch == '"') {
            qsizetype end = i + 1;
            while (end < size && document.at(end) != '"')
                end += document.at(end) == '\\' ? 2 : 1;
            if (depth == 1 && !afterColon)
                lastKey = document.mid(i + 1, end - i - 1);
            afterColon = false;
            i = end;
        } else if (ch == '{' || ch == '[') {
            ++depth;
            afterColon = false;
        } else if (ch == '}' || ch == ']') {
            --depth;
        } else if (ch == ':') {
            afterColon = depth == 1;
        } else if (ch == ',') {
            afterColon = false;
        } else if (afterColon && (ch == '-' || (ch >= '0' && ch <= '9'))) {
            qsizetype end = i;
            bool decimal = false;
            while (end < size && QByteArrayView("+-.0123456789eE").contains(document.at(end))) {
                decimal = decimal || document.at(end) == '.' || document.at(end) == 'e' || document.at(end) == 'E';
                ++end;
            }
            if (decimal)
                keys << QString::fromUtf8(lastKey);
            afterColon = false;
            i = end - 1;
        }
    }
    return keys;
}

}  // namespace quoven
