/*
 * Serves three routes of the sample store: reading and saving the signature-dish settings, and a
 * report worked out from them and the sample orders. installSignatureArea() hangs a holder object
 * on the store, and the route handlers and the save-delay switch share the settings and delay kept
 * in it. A request passes the access check first, and a PUT body replaces the settings only after
 * it has been checked whole. The report is built afresh for each GET, so it shows the last saved
 * picks. The delay switch has an effect only once the area is installed.
 */
#include "SampleAreas.h"
#include "SampleMenuArea.h"
#include "SampleOrdersArea.h"
#include "SampleSignatureArea.h"
#include "SampleStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <variant>

namespace quoven::standin {

namespace {

constexpr quint32 sampleSignatureSeed = 41'2026;

// Keeps the area's state as a child of the store, so Qt deletes it together with the store. The
// class has no Q_OBJECT macro and can't be searched for by type; sampleSignatureOf() looks for the
// object name set in the constructor, so the two spellings must match.
class SampleSignatureHolder final : public QObject
{
public:
    explicit SampleSignatureHolder(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("sampleSignatureHolder"));
    }
    QJsonObject settings;
    int putDelayMs = 0;
};

// Takes the day from the real clock, shifted to UTC+7 whatever the machine's own zone: at 18:30
// UTC it is already 01:30 of the next day here.
QDate signatureStoreToday()
{
    return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(7 * 3600)).date();
}

QString signatureDay(const QDate &today, int offset)
{
    return today.addDays(offset).toString(QStringLiteral("yyyy-MM-dd"));
}

// Limit 6 and four picks: one without an end, one ending in a few days, one
// that ended yesterday and one whose dish is off sale.
QJsonObject makeSampleSignatureSettings(const QDate &today)
{
    QStringList selling;
    QString offSale;
    for (const SampleMenuDishEntry &dish : sampleMenuDishes()) {
        if (dish.active)
            selling.append(dish.id);
        else if (offSale.isEmpty())
            offSale = dish.id;
    }
    QStringList picks = selling.mid(0, 3);
    if (!offSale.isEmpty())
        picks.append(offSale);
    // A pick left out of this object has no end date. With today 2025-01-10 the second pick runs
    // to 2025-01-13 and the third ended on 2025-01-09.
    QJsonObject pins;
    if (picks.size() > 1)
        pins.insert(picks[1], signatureDay(today, 3));
    if (picks.size() > 2)
        pins.insert(picks[2], signatureDay(today, -1));
    return QJsonObject{{QStringLiteral("limit"), 6},
                       {QStringLiteral("ranking"), QStringLiteral("MANUAL")},
                       {QStringLiteral("item_ids"), QJsonArray::fromStringList(picks)},
                       {QStringLiteral("pin_until"), pins}};
}

// Returns nullptr until installSignatureArea() has run on this store. The cast is unchecked, so no
// other direct child of the store may carry this name.
SampleSignatureHolder *sampleSignatureOf(SampleStore &store)
{
    return static_cast<SampleSignatureHolder *>(
        store.findChild<QObject *>(QStringLiteral("sampleSignatureHolder"), Qt::FindDirectChildrenOnly));
}

Reply signatureForbidden()
{
    return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
}

// The store's own owner, or its manager holding `permission`.
std::optional<Reply> refuseSignatureAccess(const SampleStore &store, const RecordedRequest &request,
                                           const QString &permission)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    // The store is compared before the role is looked at, so even an owner is refused on the
    // routes of another store.
    if (request.param(QStringLiteral("storeId")) != account->storeId)
        return signatureForbidden();
    if (account->role != u"OWNER" && !account->permissions.contains(permission))
        return signatureForbidden();
    return std::nullopt;
}

Reply signatureInvalid(const Wording &message)
{
    return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"), message);
}

// What the PUT keeps, or the refusal of a body the real server refuses.
std::variant<QJsonObject, Reply> checkedSignatureSettings(const QJsonValue &value)
{
    if (!value.isObject())
        return signatureInvalid({QStringLiteral("Nội dung gửi lên phải là một đối tượng."),
                                 QStringLiteral("body must be an object")});
    const QJsonObject body = value.toObject();
    const QJsonValue ids = body.value(QStringLiteral("item_ids"));
    if (!ids.isArray())
        return signatureInvalid({QStringLiteral("item_ids phải là một danh sách."),
                                 QStringLiteral("item_ids must be a list")});
    for (const QJsonValue &id : ids.toArray()) {
        if (!id.isString() || !sampleMenuDish(id.toString()))
            return signatureInvalid({QStringLiteral("item_ids có mã không phải món của quán."),
                                     QStringLiteral("item_ids holds an id that is not a dish of the store")});
    }
    if (!body.value(QStringLiteral("limit")).isDouble())
        return signatureInvalid({QStringLiteral("limit phải là một số."), QStringLiteral("limit must be a number")});
    // An absent pin_until is accepted and becomes an empty object below, while an explicit null is
    // refused, since null is neither undefined nor an object.
    const QJsonValue pins = body.value(QStringLiteral("pin_until"));
    if (!pins.isUndefined() && !pins.isObject())
        return signatureInvalid({QStringLiteral("pin_until phải là một đối tượng."),
                                 QStringLiteral("pin_until must be an object")});
    const QJsonObject pinObject = pins.toObject();
    for (auto it = pinObject.begin(); it != pinObject.end(); ++it) {
        const QString day = it.value().toString();
        // The report compares these dates as text, so the ten-character width matters as much as
        // the date being real: 2025-02-30 has the width but is refused as no calendar day.
        if (!it.value().isString() || day.size() != 10 ||
            !QDate::fromString(day, QStringLiteral("yyyy-MM-dd")).isValid())
            return signatureInvalid({QStringLiteral("Ngày trong pin_until phải viết dạng yyyy-MM-dd."),
                                     QStringLiteral("pin_until dates are written yyyy-MM-dd")});
        if (!sampleMenuDish(it.key()))
            return signatureInvalid({QStringLiteral("pin_until có mã không phải món của quán."),
                                     QStringLiteral("pin_until holds an id that is not a dish of the store")});
    }
    return body;
}

struct SignatureDishFigures
{
    int orders = 0;
    int portions = 0;
    QSet<QDate> days;
};

// The report over the last 28 days of the sample orders: share of orders,
// days sold of open days, with seeded ratings, repeat share and trend.
QJsonObject makeSampleSignatureReport(const QJsonObject &settings, const SampleOrdersData &orders, const QDate &today)
{
    constexpr int window = 28;
    const QTimeZone zone(7 * 3600);
    QHash<QString, SignatureDishFigures> figures;
    QSet<QDate> openDays;
    int orderCount = 0;
    for (const QJsonObject &order : orders.orders) {
        // Cancelled orders count nowhere, not even towards the open days, so a day with nothing
        // but cancelled orders is not open.
        if (order.value(QStringLiteral("status")).toString() == u"CANCELLED")
            continue;
        const QDate day = QDateTime::fromString(order.value(QStringLiteral("created_at")).toString(), Qt::ISODate)
                              .toTimeZone(zone)
                              .date();
        // The window holds today and the 27 days before it. With today 2025-03-28, 2025-03-01 is
        // in and 2025-02-28 is out. An unreadable created_at gives an invalid date and drops the
        // order.
        if (!day.isValid() || day > today || day <= today.addDays(-window))
            continue;
        ++orderCount;
        openDays.insert(day);
        // The set is fresh for each order, so a dish on two lines counts as one order but with all
        // its portions: lines of 2 and 1 add 3 portions and 1 order. A line without a quantity
        // counts as one portion.
        QSet<QString> seen;
        for (const QJsonValue &line : order.value(QStringLiteral("items")).toArray()) {
            const QJsonObject item = line.toObject();
            const QString id = item.value(QStringLiteral("menu_item_id")).toString();
            SignatureDishFigures &f = figures[id];
            f.portions += item.value(QStringLiteral("quantity")).toInt(1);
            f.days.insert(day);
            if (!seen.contains(id)) {
                seen.insert(id);
                ++f.orders;
            }
        }
    }
    const QStringList picks = settings.value(QStringLiteral("item_ids")).toVariant().toStringList();
    const QJsonObject pinUntil = settings.value(QStringLiteral("pin_until")).toObject();
    const QString todayText = today.toString(QStringLiteral("yyyy-MM-dd"));
    // toInt() gives its default for a number that is not whole, so a saved limit of 4.5 counts as
    // 6.
    const int limit = settings.value(QStringLiteral("limit")).toInt(6);

    // The generator starts from the same seed on each call, so equal orders and settings give
    // equal made-up figures. The draws come in sequence: adding, removing or moving one shifts
    // those after it, including the ones for the stock list below.
    QRandomGenerator random(sampleSignatureSeed);
    QJsonArray candidates;
    QStringList autoIds;
    QList<std::pair<double, const SampleMenuDishEntry *>> ranked;
    for (const SampleMenuDishEntry &dish : sampleMenuDishes()) {
        const SignatureDishFigures f = figures.value(dish.id);
        // Dishes off sale or with fewer than 20 portions are not ranked. The share is a percentage
        // of the counted orders: 45 of 130 gives 34.6 once rounded below. The stored pointers need
        // the menu list to outlive this loop.
        if (dish.active && f.portions >= 20)
            ranked.append({orderCount ? 100.0 * f.orders / orderCount : 0.0, &dish});
    }
    // Dishes with equal shares keep the menu's order because the sort is stable.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (int i = 0; i < ranked.size() && candidates.size() < 4; ++i) {
        const SampleMenuDishEntry &dish = *ranked[i].second;
        const SignatureDishFigures f = figures.value(dish.id);
        QJsonObject components{{QStringLiteral("penetration"), std::round(ranked[i].first * 10) / 10},
                               {QStringLiteral("penetration_rank"), i + 1},
                               {QStringLiteral("consistency"), openDays.isEmpty() ? 0.0 : double(f.days.size()) / openDays.size()},
                               {QStringLiteral("days_sold"), int(f.days.size())},
                               {QStringLiteral("open_days"), int(openDays.size())},
                               {QStringLiteral("qty_now"), f.portions}};
        // Some figures are absent, as on a store without ratings or loyalty.
        if (i != 2) {
            components.insert(QStringLiteral("rating_bayes"), 4.0 + random.bounded(9) / 10.0);
            components.insert(QStringLiteral("rating_count"), 5 + int(random.bounded(30)));
        }
        // Taken with the tests before and after it, the third candidate has no rating, the second
        // and fourth have no repeat share, and the fourth has no trend.
        if (i % 2 == 0)
            components.insert(QStringLiteral("repeat_share"), 20 + int(random.bounded(40)));
        if (i != 3)
            components.insert(QStringLiteral("trend_pct"), (int(random.bounded(300)) - 100) / 10.0);
        candidates.append(QJsonObject{{QStringLiteral("menu_item_id"), dish.id},
                                      {QStringLiteral("name"), dish.name},
                                      {QStringLiteral("score"), std::round((60 + random.bounded(400) / 10.0) * 10) / 10},
                                      {QStringLiteral("pinned"), picks.contains(dish.id)},
                                      {QStringLiteral("components"), components}});
        autoIds.append(dish.id);
    }

    QJsonArray pins;
    QStringList display;
    for (const QString &id : picks) {
        const SampleMenuDishEntry *dish = sampleMenuDish(id);
        const QString until = pinUntil.value(id).toString();
        // A pin still runs on its end date. Both sides are yyyy-MM-dd text, so 2025-03-09 sorts
        // before 2025-03-10.
        const bool running = until.isEmpty() || until >= todayText;
        const bool selling = dish && dish->active;
        QJsonObject pin{{QStringLiteral("menu_item_id"), id},
                        {QStringLiteral("menu_active"), selling},
                        {QStringLiteral("active"), running && selling}};
        if (dish)
            pin.insert(QStringLiteral("name"), dish->name);
        if (!until.isEmpty())
            pin.insert(QStringLiteral("until"), until);
        pins.append(pin);
        if (running && selling && display.size() < limit)
            display.append(id);
    }
    for (const QString &id : autoIds) {
        // Ranked dishes fill the list to one place short of the limit, which leaves the last place
        // for the id appended below. With limit 6 and two running pins, up to three are added.
        if (display.size() >= limit - 1)
            break;
        if (!display.contains(id))
            display.append(id);
    }
    // A dish deleted since the block was computed.
    display.append(QStringLiteral("mon-da-xoa-41"));

    // Dishes whose ingredients are overstocked.
    static const char *const surplus[][2] = {{"Sữa tươi", "ml"}, {"Trân châu", "g"}, {"Đào ngâm", "g"}};
    QJsonArray clearance;
    int n = 0;
    for (const SampleMenuDishEntry &dish : sampleMenuDishes()) {
        // n indexes the three rows of surplus, so a higher bound here needs more rows there. Picks
        // and ranked candidates are skipped so that a dish is not offered both as a signature and
        // as stock to clear.
        if (!dish.active || picks.contains(dish.id) || autoIds.contains(dish.id) || n >= 3)
            continue;
        const int portions = 8 + int(random.bounded(30));
        QJsonArray ingredients{QJsonObject{{QStringLiteral("inventory_item_id"), QStringLiteral("nl-%1").arg(n + 1)},
                                           {QStringLiteral("name"), QString::fromUtf8(surplus[n][0])},
                                           {QStringLiteral("unit"), QString::fromUtf8(surplus[n][1])},
                                           {QStringLiteral("excess_quantity"), portions * 12.5},
                                           {QStringLiteral("days_left"), 40 + n * 7}}};
        clearance.append(QJsonObject{{QStringLiteral("menu_item_id"), dish.id},
                                     {QStringLiteral("name"), dish.name},
                                     {QStringLiteral("price"), dish.price},
                                     {QStringLiteral("excess_portions"), portions},
                                     {QStringLiteral("clearing_revenue"), portions * dish.price},
                                     {QStringLiteral("pinned"), false},
                                     {QStringLiteral("ingredients"), ingredients}});
        ++n;
    }
    return QJsonObject{{QStringLiteral("window_days"), window},
                       {QStringLiteral("computed_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                       {QStringLiteral("limit"), limit},
                       {QStringLiteral("rating_data"), true},
                       {QStringLiteral("repeat_data"), true},
                       {QStringLiteral("display_ids"), QJsonArray::fromStringList(display)},
                       {QStringLiteral("auto"), candidates},
                       {QStringLiteral("pins"), pins},
                       {QStringLiteral("clear_stock"), clearance}};
}

}  // namespace

void setSampleSignatureSaveDelay(SampleStore &store, int ms)
{
    // Before the area is installed this does nothing. A negative delay becomes 0.
    if (SampleSignatureHolder *holder = sampleSignatureOf(store))
        holder->putDelayMs = std::max(0, ms);
}

// The signature-dishes routes of the sample store.
void installSignatureArea(SampleStore &store)
{
    auto *holder = new SampleSignatureHolder(&store);
    holder->settings = makeSampleSignatureSettings(signatureStoreToday());
    const QPointer<SampleStore> owner(&store);
    const QPointer<SampleSignatureHolder> held(holder);
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/signature"), [owner, held](const RecordedRequest &request) {
        if (auto refused = refuseSignatureAccess(*owner, request, QStringLiteral("menu")))
            return *refused;
        return Reply::json(held->settings);
    });
    store.on(QStringLiteral("PUT"), QStringLiteral("/stores/{storeId}/signature"), [owner, held](const RecordedRequest &request) {
        if (auto refused = refuseSignatureAccess(*owner, request, QStringLiteral("menu")))
            return *refused;
        auto checked = checkedSignatureSettings(request.json);
        if (auto *refusal = std::get_if<Reply>(&checked))
            return *refusal;
        // The settings are stored before the reply gets its delay, so a save takes effect when its
        // request is handled, even though the answer comes late.
        held->settings = std::get<QJsonObject>(checked);
        return Reply::json(held->settings).withDelay(held->putDelayMs);
    });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/reports/signature"),
             [owner, held](const RecordedRequest &request) {
                 if (auto refused = refuseSignatureAccess(*owner, request, QStringLiteral("reports")))
                     return *refused;
                 const SampleOrdersData *orders = sampleOrdersOf(*owner);
                 // Without orders data the report is made from an empty set: no dish is ranked,
                 // while the pins and the stock list are still filled.
                 return Reply::json(makeSampleSignatureReport(held->settings, orders ? *orders : SampleOrdersData{},
                                                              signatureStoreToday()));
             });
}

}  // namespace quoven::standin
