/*
 * Serves a store's settings over GET and PATCH on one path, with one JSON document per store id.
 * Both handlers pass an access check first, then read through sampleStoreSettings, which falls
 * back to built-in defaults while nothing is stored for that id. A PATCH checks its fields before
 * it merges them into a copy and stores the result whole. The documents sit in a holder object
 * that is a child of the SampleStore, so handlers and free functions share them and they end with
 * the store.
 */
#include "SampleAreas.h"
#include "SampleStore.h"
#include "SampleStoreArea.h"

#include <QHash>
#include <QJsonValue>

namespace quoven::standin {

namespace {

// The stores' settings documents, kept with the sample store.
class SampleStoreSettingsHolder final : public QObject
{
public:
    explicit SampleStoreSettingsHolder(QObject *parent)
        : QObject(parent)
    {
        // The lookup in storeSettingsHolderOf goes by this name, so both strings must stay equal.
        // The class has no Q_OBJECT, so findChild's type test accepts any QObject and the name
        // alone singles the holder out.
        setObjectName(QStringLiteral("sampleStoreSettingsHolder"));
    }
    // Keyed by store id. A missing entry means the defaults still apply.
    QHash<QString, QJsonObject> documents;
};

// Creates the holder on first use, even for a read. The store owns it as its QObject parent, so
// nobody deletes it, and the reference holds as long as the store lives.
SampleStoreSettingsHolder &storeSettingsHolderOf(SampleStore &store)
{
    auto *holder = store.findChild<SampleStoreSettingsHolder *>(QStringLiteral("sampleStoreSettingsHolder"),
                                                                Qt::FindDirectChildrenOnly);
    return holder ? *holder : *new SampleStoreSettingsHolder(&store);
}

// Built afresh on each call and used until a document is stored for the demo store. A PATCH cannot
// carry require_onsite_ordering, hide_orders_off_shift, egress_ip or egress_ip_seen_at:
// settingKinds lacks them.
QJsonObject demoStoreSettings()
{
    return QJsonObject{
        {QStringLiteral("store_name"), SampleStore::storeName()},
        {QStringLiteral("logo_url"), QString()},
        {QStringLiteral("address"), QStringLiteral("12 Nguyễn Huệ, Quận 1, TP. Hồ Chí Minh")},
        {QStringLiteral("phone"), QStringLiteral("0901 234 567")},
        {QStringLiteral("wifi_name"), QStringLiteral("QuanMau-Khach")},
        {QStringLiteral("wifi_password"), QStringLiteral("caphe2026")},
        {QStringLiteral("pickup_mode"), QStringLiteral("TABLE")},
        {QStringLiteral("service_fee_percent"), 5},
        {QStringLiteral("tax_percent"), 8},
        {QStringLiteral("accepting_orders"), true},
        {QStringLiteral("store_lat"), 10.776889},
        {QStringLiteral("store_lng"), 106.700806},
        {QStringLiteral("shipping_enabled"), true},
        {QStringLiteral("shipping_free_radius_km"), 2},
        {QStringLiteral("shipping_fee_mode"), QStringLiteral("BASE_PER_KM")},
        {QStringLiteral("shipping_flat_fee"), 15000},
        {QStringLiteral("shipping_base_fee"), 10000},
        {QStringLiteral("shipping_per_km_fee"), 4000},
        {QStringLiteral("shipping_max_distance_km"), 7.5},
        {QStringLiteral("weather_surcharge_enabled"), false},
        {QStringLiteral("weather_surcharge_fee"), 5000},
        {QStringLiteral("attendance_radius_m"), 150},
        {QStringLiteral("require_onsite_ordering"), true},
        {QStringLiteral("hide_orders_off_shift"), false},
        {QStringLiteral("egress_ip"), QStringLiteral("2001:db8:7::1")},
        {QStringLiteral("egress_ip_seen_at"), QStringLiteral("2026-01-01T08:00:00+07:00")},
    };
}

// Each kind stands for one check in settingRefusal, so a new kind needs its own case there.
enum class SettingKind { text, code, number, whole, coordinate, flag };

// What a PATCH may carry, and of what kind; the server refuses anything else.
const QHash<QString, SettingKind> &settingKinds()
{
    static const QHash<QString, SettingKind> kinds{
        {QStringLiteral("store_name"), SettingKind::text},
        {QStringLiteral("logo_url"), SettingKind::text},
        {QStringLiteral("address"), SettingKind::text},
        {QStringLiteral("phone"), SettingKind::text},
        {QStringLiteral("wifi_name"), SettingKind::text},
        {QStringLiteral("wifi_password"), SettingKind::text},
        {QStringLiteral("pickup_mode"), SettingKind::code},
        {QStringLiteral("shipping_fee_mode"), SettingKind::code},
        {QStringLiteral("service_fee_percent"), SettingKind::number},
        {QStringLiteral("tax_percent"), SettingKind::number},
        {QStringLiteral("shipping_free_radius_km"), SettingKind::number},
        {QStringLiteral("shipping_max_distance_km"), SettingKind::number},
        {QStringLiteral("attendance_radius_m"), SettingKind::whole},
        {QStringLiteral("shipping_flat_fee"), SettingKind::whole},
        {QStringLiteral("shipping_base_fee"), SettingKind::whole},
        {QStringLiteral("shipping_per_km_fee"), SettingKind::whole},
        {QStringLiteral("weather_surcharge_fee"), SettingKind::whole},
        {QStringLiteral("store_lat"), SettingKind::coordinate},
        {QStringLiteral("store_lng"), SettingKind::coordinate},
        {QStringLiteral("shipping_enabled"), SettingKind::flag},
        {QStringLiteral("weather_surcharge_enabled"), SettingKind::flag},
        {QStringLiteral("accepting_orders"), SettingKind::flag},
    };
    return kinds;
}

// The reason a value is refused, or "" when the server takes it.
std::optional<Wording> settingRefusal(const QString &key, const QJsonValue &value)
{
    // Puts the key before both wordings: a bad tax_percent gives "tax_percent must be a number".
    // An empty optional, not an empty wording, means the value is accepted.
    const auto refused = [&key](const char *vi, const char *en) {
        return std::optional<Wording>(
            Wording{key + QString::fromUtf8(vi), key + QString::fromUtf8(en)});
    };
    const auto kind = settingKinds().constFind(key);
    if (kind == settingKinds().cend())
        return Wording{QStringLiteral("Không có thiết lập: ") + key, QStringLiteral("Unknown setting: ") + key};
    switch (*kind) {
    case SettingKind::text:
        if (!value.isString())
            return refused(" phải là chữ", " must be text");
        // Counts UTF-16 units: 255 pass, 256 are refused. An empty string passes.
        if (value.toString().size() > 255)
            return refused(" quá dài", " is too long");
        return std::nullopt;
    case SettingKind::code: {
        const QString v = value.toString();
        // Any code key other than pickup_mode is held to the two fee modes, so a third code
        // setting needs its own branch.
        const bool ok = value.isString()
                        && (key == u"pickup_mode" ? (v == u"COUNTER" || v == u"TABLE")
                                                  : (v == u"FLAT" || v == u"BASE_PER_KM"));
        return ok ? std::nullopt : refused(" có giá trị không hợp lệ", " has an unknown value");
    }
    case SettingKind::number:
        return value.isDouble() && value.toDouble() >= 0 ? std::nullopt : refused(" phải là một số", " must be a number");
    case SettingKind::whole:
        // The cast drops the fraction, so 15000 equals itself and passes, while 7.5 becomes 7 and
        // is refused.
        return value.isDouble() && value.toDouble() >= 0 && value.toDouble() == qint64(value.toDouble())
                   ? std::nullopt
                   : refused(" phải là số nguyên", " must be a whole number");
    case SettingKind::coordinate: {
        // Coordinates are the one kind that takes null; the PATCH handler then removes the key.
        if (value.isNull())
            return std::nullopt;
        // The limits are inclusive: 106.7 is refused as store_lat but passes as store_lng.
        const double limit = key == u"store_lat" ? 90 : 180;
        return value.isDouble() && qAbs(value.toDouble()) <= limit ? std::nullopt
                                                                   : refused(" không phải toạ độ", " is not a coordinate");
    }
    case SettingKind::flag:
        return value.isBool() ? std::nullopt : refused(" phải là true hoặc false", " must be true or false");
    }
    return std::nullopt;
}

// Any account of the store reads its settings; only its owner changes them.
std::optional<Reply> refuseStoreSettingsAccess(const SampleStore &store, const RecordedRequest &request,
                                               bool write)
{
    // No valid session gives 401 before the store id is looked at. After that, another store's id
    // gives 403 even for an owner, and a manager may read but not write. An empty result lets the
    // handler go on.
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    if (request.param(QStringLiteral("id")) != account->storeId || (write && account->role != u"OWNER"))
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
    return std::nullopt;
}

}  // namespace

// Returns a copy and does not store the defaults it falls back to. An id without a document is no
// error here; the routes check the id beforehand.
QJsonObject sampleStoreSettings(SampleStore &store, const QString &storeId)
{
    SampleStoreSettingsHolder &holder = storeSettingsHolderOf(store);
    const auto found = holder.documents.constFind(storeId);
    if (found != holder.documents.cend())
        return *found;
    if (storeId == SampleStore::storeId())
        return demoStoreSettings();
    const QString name = storeId == SampleStore::newStoreId() ? SampleStore::newStoreName() : QString();
    return QJsonObject{{QStringLiteral("store_name"), name}, {QStringLiteral("accepting_orders"), true}};
}

// Replaces the whole document without checking it. Fields left out are gone, since defaults no
// longer show through once an entry exists.
void setSampleStoreSettings(SampleStore &store, const QString &storeId, const QJsonObject &settings)
{
    storeSettingsHolderOf(store).documents.insert(storeId, settings);
}

// The store's profile and operating settings, read whole and written in part.
void installStoreArea(SampleStore &store)
{
    SampleStore *self = &store;
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/settings"), [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseStoreSettingsAccess(*self, request, false))
            return *refused;
        return Reply::json(sampleStoreSettings(*self, request.param(QStringLiteral("id"))));
    });
    store.on(QStringLiteral("PATCH"), QStringLiteral("/stores/{id}/settings"), [self](const RecordedRequest &request) {
        // Access comes before the body, so a manager gets 403 whatever the PATCH contains.
        if (const std::optional<Reply> refused = refuseStoreSettingsAccess(*self, request, true))
            return *refused;
        if (!request.json.isObject())
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Nội dung gửi lên phải là một đối tượng JSON."),
                                   QStringLiteral("A JSON object is required")});
        const QJsonObject changes = request.jsonObject();
        // Checks all fields before anything changes: {"tax_percent": 10, "wifi_name": 5} is
        // refused for wifi_name, and the tax stays as it was.
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (const std::optional<Wording> refusal = settingRefusal(it.key(), it.value()))
                return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"), *refusal);
        }
        const QString storeId = request.param(QStringLiteral("id"));
        // Starts from the settings in force, defaults included, because the store call below
        // replaces everything. The first accepted PATCH thereby stores the untouched defaults too.
        QJsonObject document = sampleStoreSettings(*self, storeId);
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            // Only a coordinate can be null by now. {"store_lat": null} drops the key, so later
            // reads lack it, just as for a store that never had a location.
            if (it.value().isNull())
                document.remove(it.key());
            else
                document.insert(it.key(), it.value());
        }
        setSampleStoreSettings(*self, storeId, document);
        return Reply::json(document);
    });
}

}  // namespace quoven::standin
