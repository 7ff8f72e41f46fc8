/*
 * Keeps one store's orders, tables and staff in memory and answers the HTTP routes that read and
 * change them. A seeded generator makes about ninety days of past orders plus today's, which go
 * into a holder object owned by the SampleStore. The route handlers, added by installOrdersArea,
 * check the caller first and then work on that shared data, so an order posted on one route shows
 * up in the list, detail and unpaid report on the others. Orders are kept newest first, and those
 * that came with a client key are also indexed by store and key, so a repeated post finds the
 * earlier order. The area must be installed before sampleOrdersOf can return its data.
 */
#include "SampleOrdersArea.h"

#include "SampleAreas.h"
#include "SampleMenuArea.h"
#include "SampleRandom.h"
#include "SampleStaffDetails.h"
#include "SampleStore.h"

#include <QJsonArray>
#include <QMutex>
#include <cmath>
#include <QSet>
#include <QJsonDocument>
#include <QTimeZone>
#include <memory>

namespace quoven::standin {

namespace {

// The fixed seed makes the sample repeatable: the same moment gives the same orders. Draws are
// consumed in sequence, so adding, removing or moving a single random call changes what comes
// after it.
constexpr quint64 kSampleOrdersSeed = 20261216;

// The dishes on sale in the sample menu: the orders are made of them, so
// that an order's lines are dishes the menu shows.
const QList<const SampleMenuDishEntry *> &sampleOrderDishes()
{
    // Built once, on first use, and then shared. The list holds pointers into sampleMenuDishes(),
    // so those entries must stay where they are for the life of the process. sampleOrder picks by
    // random index, so at least one dish has to be active.
    static const QList<const SampleMenuDishEntry *> onSale = [] {
        QList<const SampleMenuDishEntry *> dishes;
        for (const SampleMenuDishEntry &dish : sampleMenuDishes()) {
            if (dish.active)
                dishes.append(&dish);
        }
        return dishes;
    }();
    return onSale;
}

const char16_t *const kSampleNotes[] = {u"", u"", u"", u"Mang đi", u"Không đường", u"Để riêng đá"};
// makeSampleOrders also takes the first three entries by position for the deliveries it sets up,
// so keep at least three here.
const char16_t *const kSampleCustomers[] = {
    u"Nguyễn Văn An", u"Trần Thị Bích", u"Lê Hoàng Nam", u"Phạm Thu Trang", u"Đỗ Minh Khôi",
    u"Võ Ngọc Ánh",   u"Bùi Quang Huy", u"Hoàng Yến",    u"Chị Lan",        u"Anh Tùng",
};
const char16_t *const kSamplePayMethods[] = {u"CASH", u"BANK_TRANSFER", u"MOMO", u"VNPAY", u"CARD", u"ZALOPAY"};
// Paired by index with kSampleCancelReasons: one draw picks both the code and the reason. Both
// arrays need the same length and order, because the draw is bounded by the size of this one.
const char16_t *const kSampleCancelCodes[] = {u"OUT_OF_STOCK", u"CUSTOMER_REQUEST", u"WRONG_ORDER", u"STORE_CLOSED",
                                              u"OTHER"};
// Some reasons repeat the code in lower case and others are free text, so a reader of
// cancel_reason meets both forms.
const char16_t *const kSampleCancelReasons[] = {u"out_of_stock", u"Khách đợi lâu quá nên huỷ", u"wrong_order",
                                                u"store_closed", u"Khách đổi ý"};

// The text must end in a zero character, since no length is passed.
QString sampleText(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Writes a moment with the store's fixed +07:00 offset, whatever zone it came in. For example
// 18:30 UTC on the 1st becomes 01:30+07:00 on the 2nd, which is the day storeDateOf later reads
// back.
QString isoOf(const QDateTime &t)
{
    return t.toOffsetFromUtc(7 * 3600).toString(Qt::ISODate);
}

// Makes tables 1 to 12, with 10 inactive and 11 and 12 priced by the hour. It draws from the same
// generator as the orders and runs before them, so a change in the number of draws here alters the
// orders too.
QList<QJsonObject> sampleTables(SampleRandom &random)
{
    QList<QJsonObject> tables;
    for (int n = 1; n <= 12; ++n) {
        const bool hourly = n == 11 || n == 12;
        // Table 10 is switched off: nobody sits at it, so no bill is open
        // there (the draw still happens, so the rest of the sample stays).
        const bool seated = random.chance(45) && n != 10;
        // Braced initialisers are evaluated left to right, so the draws inside happen in the order
        // written, and moving a field moves its draw. A seated table uses more draws than an empty
        // one. The unpaid part is either 0 or 29000, which stays below the smallest seated total
        // of 45000.
        QJsonObject t{{QStringLiteral("id"), QStringLiteral("table-%1").arg(n)},
                      {QStringLiteral("table_number"), QString::number(n)},
                      {QStringLiteral("status"), n == 10 ? QStringLiteral("INACTIVE") : QStringLiteral("ACTIVE")},
                      {QStringLiteral("qr_enabled"), n != 10},
                      {QStringLiteral("scan_count"), random.below(400)},
                      {QStringLiteral("has_active_session"), seated},
                      {QStringLiteral("qr_url"), QStringLiteral("https://order.quoven.example/t/table-%1").arg(n)},
                      {QStringLiteral("pricing_mode"), hourly ? QStringLiteral("HOURLY") : QStringLiteral("NONE")},
                      {QStringLiteral("hourly_price"), hourly ? 60000 : 0},
                      {QStringLiteral("session_total"), seated ? 45000 + random.below(20) * 5000 : 0},
                      {QStringLiteral("session_unpaid_total"), seated && random.chance(60) ? 29000 : 0},
                      {QStringLiteral("session_id"), seated ? QJsonValue(QStringLiteral("sess-%1").arg(n)) : QJsonValue()}};
        tables.append(t);
    }
    return tables;
}

// What is settled about an order before its contents are drawn. Plans are all made first, in time
// order, so that numbers can be handed out from oldest to newest.
struct SampleOrderPlan
{
    QDateTime createdAt;
    // Changes the odds in sampleOrder: today's orders are more often remote or completed but
    // unpaid, and can be READY even when they are not recent.
    bool today = false;
    bool recent = false;  // created in the last 45 minutes
    bool fresh = false;   // among today's newest: nobody has taken it yet
};

// Draws one complete order in the shape the detail route returns. The amounts are built from the
// lines, and payment, cancellation and delivery fields follow from the status, so the status must
// be final before they are drawn. The staff list must have at least six entries, as carriers are
// picked from positions 2, 4 and 5.
QJsonObject sampleOrder(SampleRandom &random, const SampleOrderPlan &plan, int number,
                        const QList<QJsonObject> &staff)
{
    const bool remote = random.chance(plan.today ? 10 : 8);
    // Drawn for remote orders as well, although they get no table number.
    const int table = 1 + random.below(12);
    QString status;
    if (plan.recent) {
        // Of ten equal picks, 0 to 3 give PENDING, 4 to 6 PREPARING, 7 and 8 READY, and 9
        // COMPLETED. A pick of 6, for instance, fails the first test and passes the second, so it
        // is PREPARING.
        const int pick = random.below(10);
        status = pick < 4 ? QStringLiteral("PENDING") : pick < 7 ? QStringLiteral("PREPARING") : pick < 9
                ? QStringLiteral("READY") : QStringLiteral("COMPLETED");
    } else {
        status = random.chance(plan.today ? 90 : 93) ? QStringLiteral("COMPLETED") : QStringLiteral("CANCELLED");
        // A few of today's older orders become READY, whether they had come out completed or
        // cancelled, so the READY state is not limited to the last 45 minutes.
        if (plan.today && random.chance(4))
            status = QStringLiteral("READY");
    }
    // Applied after the status draws, not instead of them, so the flag itself does not shift the
    // draws above. The later steps then treat the order as pending: no processed_by and no
    // carrier.
    if (plan.fresh)
        status = QStringLiteral("PENDING");

    QJsonArray items;
    qint64 subtotal = 0;
    const int lineCount = 1 + random.below(4);
    for (int i = 0; i < lineCount; ++i) {
        const QList<const SampleMenuDishEntry *> &dishes = sampleOrderDishes();
        const SampleMenuDishEntry &dish = *dishes.at(random.below(int(dishes.size())));
        const int quantity = 1 + random.below(3);
        QJsonArray options;
        // The line price is the dish price plus the chosen option, and it is this sum that goes
        // into item_price. A dish at 30000 with an option of 5000 and quantity 2 is stored with
        // item_price 35000 and adds 70000 to the subtotal.
        qint64 unitPrice = dish.price;
        if (random.chance(60)) {
            // One option of the dish's own groups (the draw is made even for
            // a dish without groups, so the rest of the store stays the same).
            QList<const SampleMenuOptionEntry *> offered;
            for (const SampleMenuGroupEntry &group : dish.groups)
                for (const SampleMenuOptionEntry &option : group.options)
                    offered.append(&option);
            // The bound is at least 1, so the draw is valid for a dish that offers no options. The
            // pick is then ignored by the check below.
            const int pick = random.below(std::max(1, int(offered.size())));
            if (!offered.isEmpty()) {
                const SampleMenuOptionEntry &option = *offered.at(pick);
                options.append(QJsonObject{{QStringLiteral("option_id"), option.id},
                                           {QStringLiteral("option_name"), option.name}});
                unitPrice += qint64(option.priceDelta);
            }
        }
        items.append(QJsonObject{{QStringLiteral("menu_item_id"), dish.id},
                                 {QStringLiteral("item_name"), dish.name},
                                 {QStringLiteral("item_price"), double(unitPrice)},
                                 {QStringLiteral("quantity"), quantity},
                                 {QStringLiteral("note"), sampleText(kSampleNotes[random.below(int(std::size(kSampleNotes)))])},
                                 {QStringLiteral("options"), options}});
        subtotal += unitPrice * quantity;
    }

    QJsonArray discounts;
    qint64 discount = 0;
    // The discount is 10000, 15000 or 20000 and is recorded twice: as the single entry in
    // discounts and as discount_amount. Both come from the same variable, so they agree.
    if (random.chance(12)) {
        discount = 10000 + 5000 * random.below(3);
        const bool voucher = random.chance(50);
        discounts.append(QJsonObject{{QStringLiteral("event_name"),
                                      voucher ? QStringLiteral("Mã giảm giá cuối tuần") : QStringLiteral("Giờ vàng")},
                                     {QStringLiteral("event_type"), voucher ? QStringLiteral("VOUCHER")
                                                                            : QStringLiteral("HAPPY_HOUR")},
                                     {QStringLiteral("voucher_code"), voucher ? QStringLiteral("CUOITUAN10") : QString()},
                                     {QStringLiteral("amount"), double(discount)}});
    }
    qint64 shipping = 0;
    QJsonObject o;
    if (remote) {
        // A remote order with a fee carries customer_lat, while one without a fee may lack it.
        // Both kinds therefore occur among the free deliveries.
        shipping = random.chance(70) ? 15000 : 0;
        if (shipping > 0 || random.chance(50))
            o.insert(QStringLiteral("customer_lat"), 10.77 + random.below(100) / 10000.0);
    }
    // The floor matters for small orders: a subtotal of 15000 with a discount of 20000 and no fee
    // gives 0 rather than -5000.
    const qint64 total = std::max<qint64>(0, subtotal - discount + shipping);

    // Payment follows the status. A cancelled order is CANCELLED or REFUNDED, an unfinished one is
    // PENDING or PAID, and a completed one stays PAID unless a draw makes it PENDING or FAILED.
    // The completed but PENDING ones give the unpaid report something beyond open orders.
    QString payment = QStringLiteral("PAID");
    if (status == u"CANCELLED")
        payment = random.chance(70) ? QStringLiteral("CANCELLED") : QStringLiteral("REFUNDED");
    else if (status != u"COMPLETED")
        payment = random.chance(60) ? QStringLiteral("PENDING") : QStringLiteral("PAID");
    else if (random.chance(plan.today ? 7 : 1))
        payment = QStringLiteral("PENDING");
    else if (random.chance(2))
        payment = QStringLiteral("FAILED");

    o.insert(QStringLiteral("id"), QStringLiteral("ord-%1").arg(number));
    o.insert(QStringLiteral("order_number"), number);
    o.insert(QStringLiteral("status"), status);
    o.insert(QStringLiteral("payment_status"), payment);
    o.insert(QStringLiteral("total_amount"), double(total));
    o.insert(QStringLiteral("table_number"), remote ? QString() : QString::number(table));
    o.insert(QStringLiteral("is_remote"), remote);
    // Drawn for each order even when the name is left empty, because a verified session further
    // down may still use it.
    const QString customer = sampleText(kSampleCustomers[random.below(int(std::size(kSampleCustomers)))]);
    o.insert(QStringLiteral("customer_name"), remote || random.chance(20) ? customer : QString());
    o.insert(QStringLiteral("customer_phone"),
             remote ? QStringLiteral("09%1").arg(10000000 + random.below(89999999)) : QString());
    o.insert(QStringLiteral("created_at"), isoOf(plan.createdAt));
    // A method is drawn only once payment has left PENDING, so an unpaid order has an empty
    // payment_method. Cancelled, refunded and failed payments do carry one.
    o.insert(QStringLiteral("payment_method"),
             payment == u"PENDING" ? QString()
                                   : sampleText(kSamplePayMethods[random.below(int(std::size(kSamplePayMethods)))]));
    o.insert(QStringLiteral("processed_by"), status == u"PENDING" ? QString() : QStringLiteral("Nguyễn Thu Hà"));
    o.insert(QStringLiteral("subtotal"), double(subtotal));
    o.insert(QStringLiteral("shipping_fee"), double(shipping));
    o.insert(QStringLiteral("discount_amount"), double(discount));
    o.insert(QStringLiteral("discounts"), discounts);
    if (status == u"CANCELLED") {
        // One index for both arrays, so the code and the reason describe the same case.
        const int reason = random.below(int(std::size(kSampleCancelCodes)));
        o.insert(QStringLiteral("cancel_reason_code"), sampleText(kSampleCancelCodes[reason]));
        o.insert(QStringLiteral("cancel_reason"), sampleText(kSampleCancelReasons[reason]));
    } else {
        o.insert(QStringLiteral("cancel_reason_code"), QString());
        o.insert(QStringLiteral("cancel_reason"), QString());
    }
    // Only counter and table orders can come from the offline queue, and only offline ones can
    // have a price mismatch. The short circuits also mean that a remote order uses no draw here.
    const bool offline = !remote && random.chance(6);
    o.insert(QStringLiteral("source"), offline ? QStringLiteral("OFFLINE") : QStringLiteral("ONLINE"));
    o.insert(QStringLiteral("price_mismatch"), offline && random.chance(40));
    if (offline) {
        // stock_deducted has three forms across the sample: true, false, or no key at all. False
        // appears only on offline orders, and about half of the online ones leave the key out, so
        // a reader must not take a missing key for false.
        o.insert(QStringLiteral("stock_deducted"), !random.chance(30));
        o.insert(QStringLiteral("offline_temp_code"), QStringLiteral("T-%1").arg(100 + random.below(900)));
        o.insert(QStringLiteral("offline_sold_by_name"), QStringLiteral("Nguyễn Thu Hà"));
        // Synced 2 to 31 minutes after the sale, so the sync time is later than created_at.
        o.insert(QStringLiteral("offline_synced_at"), isoOf(plan.createdAt.addSecs(60 * (2 + random.below(30)))));
        if (o.value(QStringLiteral("price_mismatch")).toBool())
            o.insert(QStringLiteral("offline_server_total"), double(total + 5000));
    } else if (random.chance(50)) {
        o.insert(QStringLiteral("stock_deducted"), true);
    }
    if (!remote && random.chance(15)) {
        // The id joins table and order number, as in sess-4-1050, so it differs from the sess-4
        // form that the table list uses for an open session.
        o.insert(QStringLiteral("session_id"), QStringLiteral("sess-%1-%2").arg(table).arg(number));
        const bool verified = random.chance(60);
        o.insert(QStringLiteral("zalo_verified_id"), verified ? QStringLiteral("zl-%1").arg(480000 + number) : QString());
        o.insert(QStringLiteral("zalo_verified_name"), verified ? customer : QString());
    }
    QString carrierId;
    QString carrierName;
    // Only a remote order that has been accepted and not cancelled can have a carrier. READY and
    // COMPLETED ones get one without a further draw, while a PREPARING one may still be waiting
    // for somebody.
    if (remote && status != u"PENDING" && status != u"CANCELLED") {
        const QList<int> carriers{2, 4, 5};
        const QJsonObject &carrier = staff.at(carriers.at(random.below(int(carriers.size()))));
        if (status != u"PREPARING" || random.chance(50)) {
            carrierId = carrier.value(QStringLiteral("id")).toString();
            carrierName = carrier.value(QStringLiteral("full_name")).toString();
            // The claim comes 8 minutes after the order and the delivery 25 to 44 minutes after
            // it, so the two times are in order.
            o.insert(QStringLiteral("delivery_claimed_at"), isoOf(plan.createdAt.addSecs(60 * 8)));
            if (status == u"COMPLETED")
                o.insert(QStringLiteral("delivered_at"), isoOf(plan.createdAt.addSecs(60 * (25 + random.below(20)))));
        }
    }
    // Both staff keys are written even when empty. The claim and delivery times are different:
    // those keys exist only once the event has happened, and the assign route relies on that for
    // delivered_at.
    o.insert(QStringLiteral("delivery_staff_id"), carrierId);
    o.insert(QStringLiteral("delivery_staff_name"), carrierName);
    o.insert(QStringLiteral("items"), items);
    return o;
}

// The keys of a list row; the list carries no lines or discounts.
const QStringList &sampleSummaryKeys()
{
    // A key missing here never reaches the order list, even if the order has it. When a list row
    // needs a new field, it has to be added both to the order and to this list.
    static const QStringList keys{
        QStringLiteral("id"),           QStringLiteral("order_number"),       QStringLiteral("status"),
        QStringLiteral("payment_status"), QStringLiteral("total_amount"),     QStringLiteral("table_number"),
        QStringLiteral("is_remote"),    QStringLiteral("customer_name"),      QStringLiteral("created_at"),
        QStringLiteral("cancel_reason_code"), QStringLiteral("cancel_reason"), QStringLiteral("source"),
        QStringLiteral("price_mismatch"), QStringLiteral("stock_deducted"),   QStringLiteral("delivery_staff_name"),
        QStringLiteral("delivered_at"), QStringLiteral("offline_temp_code"),  QStringLiteral("delivery_staff_id"),
        QStringLiteral("delivery_claimed_at"),
    };
    return keys;
}

// Gives the calendar day at the store, which the date filter compares with. Converting to +07:00
// first means an order at 00:30 store time counts for the new day, though in UTC it is still 17:30
// the day before.
QDate storeDateOf(const QJsonObject &order)
{
    return QDateTime::fromString(order.value(QStringLiteral("created_at")).toString(), Qt::ISODate)
        .toOffsetFromUtc(7 * 3600)
        .date();
}

// Ties the data's lifetime to the store: as a child object it is deleted together with its parent.
// It has no Q_OBJECT macro, so sampleOrdersOf looks it up by object name and casts, and the name
// set here must match the one used there.
class SampleOrdersHolder final : public QObject
{
public:
    explicit SampleOrdersHolder(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("sampleOrdersHolder"));
    }
    SampleOrdersData data;
};

Reply sampleForbidden()
{
    return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
}

// The account may work with this store's orders: its own store, and the
// owner or a holder of the orders permission.
std::optional<Reply> refuseOrdersAccess(const SampleStore &store, const RecordedRequest &request,
                                        const QString &storeId)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    if (!storeId.isEmpty() && storeId != account->storeId)
        return sampleForbidden();
    if (account->role != u"OWNER" && !account->permissions.contains(QStringLiteral("orders")))
        return sampleForbidden();
    return std::nullopt;
}

// Returns a pointer into the list so that the caller can edit the order in place. It is valid only
// until the list changes, since addSampleOrder prepends and may move the elements. Looping over
// the non-const list also detaches it from the shared cached copy, so edits stay with this store.
QJsonObject *findSampleOrder(SampleOrdersData &data, const QString &id)
{
    for (QJsonObject &order : data.orders) {
        if (order.value(QStringLiteral("id")).toString() == id)
            return &order;
    }
    return nullptr;
}

// Like the order lookup, this points into the list, and adding or removing a table ends the
// pointer's validity.
QJsonObject *findSampleTable(SampleOrdersData &data, const QString &id)
{
    for (QJsonObject &table : data.tables) {
        if (table.value(QStringLiteral("id")).toString() == id)
            return &table;
    }
    return nullptr;
}

// A counter order from the create-order page: the dishes and options must
// be on the sample menu, each required group answered. A client_order_id
// the store already holds is answered with the order made then
// ("replayed"), never with a second one; under another item list it is
// ORDER_KEY_CONFLICT.
Reply takeCounterOrder(SampleOrdersData &data, const RecordedRequest &request, const QString &storeId)
{
    const QJsonObject body = request.jsonObject();
    const QJsonValue itemsValue = body.value(QStringLiteral("items"));
    if (!request.json.isObject() || !itemsValue.isArray() || itemsValue.toArray().isEmpty())
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Cần có món."), QStringLiteral("items are required")});
    const QString key = body.value(QStringLiteral("client_order_id")).toString();
    // The compact text is what later posts under the same key are compared with. QJsonObject keeps
    // its keys sorted, so the order of fields within an item makes no difference, but the order of
    // the items and each value, notes included, does.
    const QByteArray itemsText = QJsonDocument(itemsValue.toArray()).toJson(QJsonDocument::Compact);
    // The key is looked up before the menu checks. A repeated post therefore gets its earlier
    // order back even if a dish has gone off sale since. Without a key this step is skipped, and
    // each post makes a new order.
    if (!key.isEmpty()) {
        const auto held = data.byClientKey.constFind(storeId + QLatin1Char('|') + key);
        if (held != data.byClientKey.constEnd()) {
            // The comparison is made only when item text was stored with the key. An order added
            // with a key but no item text is replayed for whatever list arrives.
            if (!held->items.isEmpty() && held->items != itemsText)
                return Reply::refusal(409, QStringLiteral("ORDER_KEY_CONFLICT"),
                                      {QStringLiteral("client_order_id đã được dùng cho một đơn khác."),
                                       QStringLiteral("client_order_id already used by another order")});
            const QJsonObject *order = sampleOrderForKey(data, storeId, key);
            // The status is the order's current one, so a replay after the kitchen has started can
            // say PREPARING. PENDING is used only if the key is known but its order is no longer
            // in the list.
            return Reply::json(QJsonObject{
                {QStringLiteral("order_id"), held->orderId},
                {QStringLiteral("replayed"), true},
                {QStringLiteral("status"), order ? order->value(QStringLiteral("status")) : QJsonValue(QStringLiteral("PENDING"))}});
        }
    }

    QJsonArray lines;
    qint64 subtotal = 0;
    // Each item is checked in full before anything is stored, so one bad item refuses the whole
    // order and leaves the data as it was.
    for (const QJsonValue &value : itemsValue.toArray()) {
        const QJsonObject item = value.toObject();
        const SampleMenuDishEntry *dish = sampleMenuDish(item.value(QStringLiteral("menu_item_id")).toString());
        if (!dish || !dish->active)
            return Reply::refusal(422, QStringLiteral("ITEM_NOT_AVAILABLE"),
                                  {QStringLiteral("Món này đang ngừng bán."), QStringLiteral("item is not on sale")});
        const QJsonValue quantityValue = item.value(QStringLiteral("quantity"));
        const double quantity = quantityValue.toDouble();
        // The quantity must be a JSON number: the string "2", a 0 and a 1.5 are all refused.
        if (!quantityValue.isDouble() || quantity < 1 || quantity != std::floor(quantity))
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Số lượng phải từ 1 trở lên."),
                                   QStringLiteral("quantity must be 1 or more")});
        // A set, so an option sent twice counts once towards the group's limits and is charged
        // once.
        QSet<QString> chosen;
        for (const QJsonValue &option : item.value(QStringLiteral("options")).toArray())
            chosen.insert(option.toObject().value(QStringLiteral("option_id")).toString());
        double unit = double(dish->price);
        QJsonArray options;
        int matched = 0;
        // Walks the menu's groups rather than the sent options, so names and prices come from the
        // menu and a price sent by the client is never read. Groups that received no option are
        // visited too, which is how a missing required choice is noticed.
        for (const SampleMenuGroupEntry &group : dish->groups) {
            int inGroup = 0;
            for (const SampleMenuOptionEntry &option : group.options) {
                if (!chosen.contains(option.id))
                    continue;
                ++inGroup;
                unit += option.priceDelta;
                options.append(QJsonObject{{QStringLiteral("option_id"), option.id},
                                           {QStringLiteral("option_name"), option.name}});
            }
            matched += inGroup;
            // A required group needs at least one option even if its minSelect is 0, and a
            // maxSelect of 0 means no upper limit. With required, minSelect 0 and maxSelect 2, one
            // or two options pass, while none or three are refused. An optional group is not held
            // to its minSelect.
            if ((group.required && inGroup < std::max(group.minSelect, 1))
                || (group.maxSelect > 0 && inGroup > group.maxSelect))
                return Reply::refusal(422, QStringLiteral("OPTION_SELECTION_INVALID"),
                                      {QStringLiteral("Các lựa chọn không đúng quy định của nhóm."),
                                       QStringLiteral("options do not meet the group's rules")});
        }
        // Options that belong to none of this dish's groups were never matched above. If two ids
        // were sent and only one was found, matched is 1 against a set of 2, and the order is
        // refused.
        if (matched != chosen.size())
            return Reply::refusal(422, QStringLiteral("OPTION_SELECTION_INVALID"),
                                  {QStringLiteral("Không có tuỳ chọn này."), QStringLiteral("unknown option")});
        // Rounded per unit before multiplying, so the subtotal equals the sum of item_price times
        // quantity over the stored lines.
        const qint64 unitPrice = qint64(std::llround(unit));
        lines.append(QJsonObject{{QStringLiteral("menu_item_id"), dish->id},
                                 {QStringLiteral("item_name"), dish->name},
                                 {QStringLiteral("item_price"), double(unitPrice)},
                                 {QStringLiteral("quantity"), quantity},
                                 {QStringLiteral("note"), item.value(QStringLiteral("note")).toString()},
                                 {QStringLiteral("options"), options}});
        subtotal += unitPrice * qint64(quantity);
    }

    // The total equals the subtotal, since a counter order starts with no fee and no discount. The
    // id and number are left out here because addSampleOrder assigns them. created_at uses the
    // real clock, not the moment the sample was generated for.
    QJsonObject order{{QStringLiteral("status"), QStringLiteral("PENDING")},
                      {QStringLiteral("payment_status"), QStringLiteral("PENDING")},
                      {QStringLiteral("total_amount"), double(subtotal)},
                      {QStringLiteral("subtotal"), double(subtotal)},
                      {QStringLiteral("shipping_fee"), 0.0},
                      {QStringLiteral("discount_amount"), 0.0},
                      {QStringLiteral("discounts"), QJsonArray()},
                      {QStringLiteral("table_number"), QString()},
                      {QStringLiteral("is_remote"), false},
                      {QStringLiteral("customer_name"), QString()},
                      {QStringLiteral("customer_phone"), QString()},
                      {QStringLiteral("created_at"), isoOf(QDateTime::currentDateTimeUtc())},
                      {QStringLiteral("payment_method"), QString()},
                      {QStringLiteral("processed_by"), QString()},
                      {QStringLiteral("cancel_reason_code"), QString()},
                      {QStringLiteral("cancel_reason"), QString()},
                      {QStringLiteral("source"), QStringLiteral("ONLINE")},
                      {QStringLiteral("price_mismatch"), false},
                      {QStringLiteral("delivery_staff_id"), QString()},
                      {QStringLiteral("delivery_staff_name"), QString()},
                      {QStringLiteral("client_order_id"), key},
                      {QStringLiteral("items"), lines}};
    // The reference points at the first element of the list and is read straight away, before
    // anything else can change the list.
    const QJsonObject &stored = addSampleOrder(data, order, storeId, key, itemsText);
    // Status 201 is given only to a newly stored order. The POST route uses it to tell a new order
    // from a replay.
    return Reply::json(QJsonObject{{QStringLiteral("order_id"), stored.value(QStringLiteral("id"))},
                                   {QStringLiteral("replayed"), false},
                                   {QStringLiteral("status"), QStringLiteral("PENDING")}},
                       201);
}

}  // namespace

// Assigns the next number, one above the highest present and never below 1001, and puts the order
// at the front to keep the list newest first. If the highest is 5200, the new order is 5201 with
// the id ord-5201. An id or number already in the order is overwritten. The returned reference
// holds only until the list changes.
const QJsonObject &addSampleOrder(SampleOrdersData &data, QJsonObject order, const QString &storeId,
                                  const QString &clientOrderId, const QByteArray &items)
{
    qint64 number = 1000;
    // as_const keeps the loop from detaching the list, which would copy a list still shared with
    // the cache merely to read it.
    for (const QJsonObject &o : std::as_const(data.orders))
        number = std::max(number, o.value(QStringLiteral("order_number")).toInteger());
    ++number;
    const QString id = QStringLiteral("ord-%1").arg(number);
    order.insert(QStringLiteral("id"), id);
    order.insert(QStringLiteral("order_number"), number);
    // Without a store id the key is left out, and sampleOrderInStore then counts the order as the
    // default store's.
    if (!storeId.isEmpty())
        order.insert(QStringLiteral("store_id"), storeId);
    data.orders.prepend(order);
    // The same store|key form is built in takeCounterOrder and sampleOrderForKey, so all three
    // must change together. Including the store lets two stores use the same client key
    // independently.
    if (!clientOrderId.isEmpty())
        data.byClientKey.insert(storeId + QLatin1Char('|') + clientOrderId, SampleOrdersData::KeyedOrder{id, items});
    return data.orders.first();
}

// Generated orders carry no store_id, so the fallback assigns them to SampleStore::storeId(). Any
// other store sees only the orders added under its own id.
bool sampleOrderInStore(const QJsonObject &order, const QString &storeId)
{
    return order.value(QStringLiteral("store_id")).toString(SampleStore::storeId()) == storeId;
}

// Returns null both when the key is unknown and when the key is known but its order is not in the
// list. The pointer is valid until the list changes.
const QJsonObject *sampleOrderForKey(const SampleOrdersData &data, const QString &storeId, const QString &clientOrderId)
{
    const auto found = data.byClientKey.constFind(storeId + QLatin1Char('|') + clientOrderId);
    if (found == data.byClientKey.constEnd())
        return nullptr;
    for (const QJsonObject &order : data.orders) {
        if (order.value(QStringLiteral("id")).toString() == found->orderId)
            return &order;
    }
    return nullptr;
}

// Builds the sample in stages: tables, then the creation times of all orders, then the orders from
// oldest to newest, then a few deliveries, and last the reversal to newest first. The result
// depends only on the seed, the menu, the staff and the moment passed in, because the clock is not
// read here.
SampleOrdersData makeSampleOrders(const QDateTime &now)
{
    SampleRandom random(kSampleOrdersSeed);
    SampleOrdersData data;
    data.staff = sampleStaffAccounts();
    data.tables = sampleTables(random);

    const QDateTime storeNow = now.toOffsetFromUtc(7 * 3600);
    const QDate today = storeNow.date();
    const QDateTime dayStart(today, QTime(0, 0), QTimeZone(7 * 3600));

    QList<SampleOrderPlan> plans;
    for (int back = 90; back >= 1; --back) {
        const QDate day = today.addDays(-back);
        // Gives 35 to 74 orders on a weekday and 55 to 94 on Saturday and Sunday, which are days 6
        // and 7 in Qt.
        const int count = 35 + random.below(40) + (day.dayOfWeek() >= 6 ? 20 : 0);
        QList<int> minutes;
        for (int i = 0; i < count; ++i)
            minutes.append(6 * 60 + 30 + random.below(15 * 60 + 30));
        std::sort(minutes.begin(), minutes.end());
        for (int m : minutes)
            plans.append({QDateTime(day, QTime(m / 60, m % 60, random.below(60)), QTimeZone(7 * 3600)), false, false});
    }
    // Today: 120 orders up to now, over the last 15 hours of the day so far.
    const qint64 sinceStart = std::max<qint64>(60, dayStart.secsTo(storeNow) - 60);
    // At 20:00 sinceStart is 71940 and span is capped at 54000, so the offsets run from 17940 to
    // 71939, which is 04:59:00 to 19:58:59. At 14:00 the whole day so far fits, and they start at
    // midnight.
    const qint64 span = std::min<qint64>(sinceStart, 15 * 3600);
    QList<qint64> offsets;
    for (int i = 0; i < 120; ++i)
        offsets.append(sinceStart - span + qint64(random.next() % quint64(span)));
    std::sort(offsets.begin(), offsets.end());
    for (qint64 offset : offsets) {
        const QDateTime at = dayStart.addSecs(offset);
        // Recent means no more than 45 minutes old. Sorting the offsets first puts the newest
        // plans at the end, where the next step looks for them.
        plans.append({at, true, at.secsTo(storeNow) <= 45 * 60});
    }
    // However the hour falls, the newest two wait to be taken, so the live
    // board never starts without a pending order.
    for (qsizetype i = std::max<qsizetype>(0, plans.size() - 2); i < plans.size(); ++i)
        plans[i].fresh = true;

    // Numbering starts at 1001, the same first number addSampleOrder gives when the list is empty.
    int number = 1001;
    QList<QJsonObject> oldestFirst;
    oldestFirst.reserve(plans.size());
    for (const SampleOrderPlan &plan : plans)
        oldestFirst.append(sampleOrder(random, plan, number++, data.staff));
    // A few remote orders on their way today, so reassignment always has one.
    int placed = 0;
    // Searches from the newest order back and turns the first three that are neither remote nor
    // pending into deliveries. Skipping pending ones leaves the two fresh orders untouched.
    // Whatever status the chosen order had, it becomes PREPARING, which the assign route accepts.
    for (qsizetype i = oldestFirst.size() - 1; i >= 0 && placed < 3; --i) {
        QJsonObject &o = oldestFirst[i];
        if (!o.value(QStringLiteral("is_remote")).toBool() && o.value(QStringLiteral("status")).toString() != u"PENDING") {
            o.insert(QStringLiteral("is_remote"), true);
            o.insert(QStringLiteral("table_number"), QString());
            o.insert(QStringLiteral("status"), QStringLiteral("PREPARING"));
            o.insert(QStringLiteral("customer_name"), sampleText(kSampleCustomers[placed]));
            o.insert(QStringLiteral("customer_phone"), QStringLiteral("090555010%1").arg(placed));
            // The third delivery is free, so both kinds are present. With a subtotal of 60000 and
            // a discount of 10000, the first two come to 65000 and the third to 50000.
            const double shipping = placed == 2 ? 0.0 : 15000.0;
            // The total follows the new delivery fee, so the order still adds up.
            o.insert(QStringLiteral("total_amount"),
                     std::max(0.0, o.value(QStringLiteral("subtotal")).toDouble()
                                       - o.value(QStringLiteral("discount_amount")).toDouble() + shipping));
            o.insert(QStringLiteral("shipping_fee"), shipping);
            // One delivery already has a carrier and the other two wait for one, so both taking
            // over and first assignment can be tried.
            if (placed == 0) {
                o.insert(QStringLiteral("delivery_staff_id"), QStringLiteral("acc-staff-1"));
                o.insert(QStringLiteral("delivery_staff_name"), QStringLiteral("Nguyễn Thu Hà"));
                o.insert(QStringLiteral("delivery_claimed_at"), o.value(QStringLiteral("created_at")));
            } else {
                o.insert(QStringLiteral("delivery_staff_id"), QString());
                o.insert(QStringLiteral("delivery_staff_name"), QString());
            }
            // The assign route refuses an order that has delivered_at, so these must not carry the
            // key.
            o.remove(QStringLiteral("delivered_at"));
            ++placed;
        }
    }
    data.orders.reserve(oldestFirst.size());
    // Reversed so that the newest order comes first, the order that addSampleOrder keeps by
    // prepending and that the list route returns.
    for (qsizetype i = oldestFirst.size() - 1; i >= 0; --i)
        data.orders.append(oldestFirst.at(i));
    return data;
}

namespace {

// Making the sample orders takes a noticeable moment (thousands of JSON
// objects, far longer in an instrumented build), and a test process starts a
// fresh stand-in for every test function. A copy is cheap (the lists are
// shared until written), so a store made soon after the last one, on the same
// store day, starts from that one's orders: the same as a store made a minute
// earlier.
SampleOrdersData recentSampleOrders(const QDateTime &now)
{
    static QMutex guard;
    static QDateTime madeAt;
    static SampleOrdersData made;
    // Held while the orders are made and until the result has been copied out, so a second thread
    // waits for the first one's data instead of building its own or reading a half-filled one.
    const QMutexLocker lock(&guard);
    const auto storeDay = [](const QDateTime &at) { return at.toOffsetFromUtc(7 * 3600).date(); };
    const qint64 age = madeAt.isValid() ? madeAt.secsTo(now) : -1;
    // An age below zero means nothing has been made yet or the clock went back. The day is checked
    // as well as the age: data made at 23:59:30 is only 40 seconds old at 00:00:10, but its
    // "today" would already be yesterday.
    if (age < 0 || age > 120 || storeDay(madeAt) != storeDay(now)) {
        made = makeSampleOrders(now);
        madeAt = now;
    }
    return made;
}

}  // namespace

// Returns null until installOrdersArea has run on this store. Otherwise it points to the live data
// the routes use, so changes made through it show in the next answer, and it lasts as long as the
// store does.
SampleOrdersData *sampleOrdersOf(SampleStore &store)
{
    auto *holder = static_cast<SampleOrdersHolder *>(
        store.findChild<QObject *>(QStringLiteral("sampleOrdersHolder"), Qt::FindDirectChildrenOnly));
    return holder ? &holder->data : nullptr;
}

// Creates the holder and adds the routes that share it. Call it once per store: a second holder
// would have the same name, and sampleOrdersOf returns just one. The handlers keep a plain pointer
// to the store and run on its behalf, so they must not outlive it.
void installOrdersArea(SampleStore &store)
{
    auto *holder = new SampleOrdersHolder(&store);
    holder->data = recentSampleOrders(QDateTime::currentDateTimeUtc());
    SampleStore *owner = &store;
    QPointer<SampleOrdersHolder> held(holder);

    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/orders"),
             [owner, held](const RecordedRequest &request) {
                 if (auto refused = refuseOrdersAccess(*owner, request, request.param(QStringLiteral("storeId"))))
                     return *refused;
                 const QString status = request.queryValue(QStringLiteral("status"));
                 const QString fromText = request.queryValue(QStringLiteral("from"));
                 const QString toText = request.queryValue(QStringLiteral("to"));
                 const QDate from = QDate::fromString(fromText, Qt::ISODate);
                 const QDate to = QDate::fromString(toText, Qt::ISODate);
                 // An empty text also parses to an invalid date, so the text is tested too: a
                 // missing bound is allowed, an unreadable one is refused.
                 if ((!fromText.isEmpty() && !from.isValid()) || (!toText.isEmpty() && !to.isValid()))
                     return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                           {QStringLiteral("Ngày không hợp lệ."), QStringLiteral("Bad date")});
                 const QString storeId = request.param(QStringLiteral("storeId"));
                 QJsonArray list;
                 for (const QJsonObject &order : held->data.orders) {
                     if (!sampleOrderInStore(order, storeId))
                         continue;
                     if (!status.isEmpty() && order.value(QStringLiteral("status")).toString() != status)
                         continue;
                     // Both bounds are inclusive and either may be left out. Setting from and to
                     // to the same date lists that one store day.
                     if (from.isValid() || to.isValid()) {
                         const QDate day = storeDateOf(order);
                         if ((from.isValid() && day < from) || (to.isValid() && day > to))
                             continue;
                     }
                     QJsonObject row;
                     for (const QString &key : sampleSummaryKeys()) {
                         // A key the order lacks stays out of the row instead of becoming null,
                         // which keeps the difference between a missing and a false
                         // stock_deducted.
                         if (order.contains(key))
                             row.insert(key, order.value(key));
                     }
                     list.append(row);
                 }
                 return Reply::json(QJsonObject{{QStringLiteral("orders"), list}});
             });

    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{storeId}/orders"),
             [owner, held](const RecordedRequest &request) {
                 const QString storeId = request.param(QStringLiteral("storeId"));
                 if (auto refused = refuseOrdersAccess(*owner, request, storeId))
                     return *refused;
                 const Reply reply = takeCounterOrder(held->data, request, storeId);
                 // Imitates an answer lost on the way: the order is already stored, but the client
                 // hears nothing. If it posts again with the same key, it gets the replay. Only
                 // new orders use up the counter, so refusals and replays are answered normally.
                 if (reply.status == 201 && held->data.loseCounterAnswers > 0) {
                     --held->data.loseCounterAnswers;
                     return reply.withFault(Fault::noReply);
                 }
                 return reply;
             });

    store.on(QStringLiteral("GET"), QStringLiteral("/orders/{orderId}"), [owner, held](const RecordedRequest &request) {
        if (auto refused = refuseOrdersAccess(*owner, request, QString()))
            return *refused;
        const QJsonObject *order = findSampleOrder(held->data, request.param(QStringLiteral("orderId")));
        if (!order)
            return Reply::refusal(404, QStringLiteral("ORDER_NOT_FOUND"),
                                  {QStringLiteral("Không có đơn này."), QStringLiteral("No such order")});
        QJsonObject body = *order;
        // Removed from a copy, so the stored order keeps the id that the lookups depend on.
        body.remove(QStringLiteral("id"));
        return Reply::json(body);
    });

    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/reports/unpaid-orders"),
             [owner, held](const RecordedRequest &request) {
                 if (auto refused = refuseOrdersAccess(*owner, request, request.param(QStringLiteral("storeId"))))
                     return *refused;
                 const QString storeId = request.param(QStringLiteral("storeId"));
                 QJsonArray unpaid;
                 double total = 0;
                 for (const QJsonObject &order : held->data.orders) {
                     if (!sampleOrderInStore(order, storeId))
                         continue;
                     // Only PENDING payments count as unpaid, so a FAILED one is not listed. The
                     // cancelled check keeps out an order that was called off while its payment
                     // was still open.
                     if (order.value(QStringLiteral("payment_status")).toString() != u"PENDING"
                         || order.value(QStringLiteral("status")).toString() == u"CANCELLED")
                         continue;
                     const QString table = order.value(QStringLiteral("table_number")).toString();
                     // An order without a table is reported with a null table_number, while the
                     // order list gives an empty string for the same case.
                     unpaid.append(QJsonObject{{QStringLiteral("order_id"), order.value(QStringLiteral("id"))},
                                               {QStringLiteral("table_number"), table.isEmpty() ? QJsonValue() : table},
                                               {QStringLiteral("total_amount"), order.value(QStringLiteral("total_amount"))},
                                               {QStringLiteral("created_at"), order.value(QStringLiteral("created_at"))}});
                     total += order.value(QStringLiteral("total_amount")).toDouble();
                 }
                 return Reply::json(QJsonObject{{QStringLiteral("orders"), unpaid},
                                                {QStringLiteral("total_unpaid_amount"), total}});
             });

    // Gives a delivery to a staff member, or takes it back when staff_id is an empty string. The
    // order is checked before the person, so a finished order is refused whoever is named.
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{storeId}/deliveries/{orderId}/assign"),
             [owner, held](const RecordedRequest &request) {
                 if (auto refused = refuseOrdersAccess(*owner, request, request.param(QStringLiteral("storeId"))))
                     return *refused;
                 const QJsonValue staffValue = request.jsonObject().value(QStringLiteral("staff_id"));
                 if (!request.json.isObject() || !staffValue.isString())
                     return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                           {QStringLiteral("Cần có staff_id."), QStringLiteral("staff_id is required")});
                 QJsonObject *order = findSampleOrder(held->data, request.param(QStringLiteral("orderId")));
                 if (!order)
                     return Reply::refusal(404, QStringLiteral("ORDER_NOT_FOUND"),
                                           {QStringLiteral("Không có đơn này."), QStringLiteral("No such order")});
                 const QString status = order->value(QStringLiteral("status")).toString();
                 // Only a remote order still on its way can change hands. A delivered_at key
                 // blocks the change whatever the status says.
                 if (!order->value(QStringLiteral("is_remote")).toBool() || order->contains(QStringLiteral("delivered_at"))
                     || status == u"CANCELLED" || status == u"COMPLETED")
                     return Reply::refusal(409, QStringLiteral("DELIVERY_NOT_AVAILABLE"),
                                           {QStringLiteral("Không chuyển được đơn này cho người khác."),
                                            QStringLiteral("Order cannot be reassigned")});
                 const QString staffId = staffValue.toString();
                 if (staffId.isEmpty()) {
                     order->insert(QStringLiteral("delivery_staff_id"), QString());
                     order->insert(QStringLiteral("delivery_staff_name"), QString());
                     // The claim time is removed, not emptied, because an unclaimed delivery is
                     // one without this key.
                     order->remove(QStringLiteral("delivery_claimed_at"));
                     return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
                 }
                 for (const QJsonObject &account : held->data.staff) {
                     if (account.value(QStringLiteral("id")).toString() != staffId)
                         continue;
                     // Leaving the loop here leads to the refusal below, so an inactive person
                     // gets the same 422 as an unknown one.
                     if (!account.value(QStringLiteral("is_active")).toBool())
                         break;
                     order->insert(QStringLiteral("delivery_staff_id"), staffId);
                     order->insert(QStringLiteral("delivery_staff_name"), account.value(QStringLiteral("full_name")));
                     // The claim time starts again with each assignment, even when the same person
                     // is named once more.
                     order->insert(QStringLiteral("delivery_claimed_at"), isoOf(QDateTime::currentDateTimeUtc()));
                     return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
                 }
                 return Reply::refusal(422, QStringLiteral("DELIVERY_ASSIGNEE_INVALID"),
                                       {QStringLiteral("Người này không nhận giao hàng được."),
                                        QStringLiteral("This person cannot take deliveries")});
             });

    // Needs only a login of this store, not the orders permission, which is why it makes its own
    // checks instead of using refuseOrdersAccess.
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/staff"), [owner, held](const RecordedRequest &request) {
        const std::optional<SampleStore::Account> account = owner->accountOf(request);
        if (!account)
            return SampleStore::unauthorized();
        if (request.param(QStringLiteral("storeId")) != account->storeId)
            return sampleForbidden();
        QJsonArray staff;
        // A new store has only the login that made it.
        if (account->storeId != SampleStore::storeId()) {
            QJsonObject self = SampleStore::userJson(*account);
            self.insert(QStringLiteral("is_active"), true);
            staff.append(self);
            return Reply::json(QJsonObject{{QStringLiteral("staff"), staff}});
        }
        for (const QJsonObject &a : held->data.staff)
            staff.append(a);
        return Reply::json(QJsonObject{{QStringLiteral("staff"), staff}});
    });

    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/tables"), [owner, held](const RecordedRequest &request) {
        if (auto refused = refuseOrdersAccess(*owner, request, request.param(QStringLiteral("storeId"))))
            return *refused;
        QJsonArray tables;
        for (const QJsonObject &t : held->data.tables)
            tables.append(t);
        return Reply::json(QJsonObject{{QStringLiteral("tables"), tables}});
    });

    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{storeId}/tables"), [owner, held](const RecordedRequest &request) {
        if (auto refused = refuseOrdersAccess(*owner, request, request.param(QStringLiteral("storeId"))))
            return *refused;
        const QString number = request.jsonObject().value(QStringLiteral("table_number")).toString().trimmed();
        if (number.isEmpty())
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Cần nhập số bàn."), QStringLiteral("table_number is required")});
        // Numbers are compared as trimmed text, so " 5 " clashes with table 5, while "05" counts
        // as another table.
        for (const QJsonObject &t : held->data.tables) {
            if (t.value(QStringLiteral("table_number")).toString() == number)
                return Reply::refusal(409, QStringLiteral("TABLE_EXISTS"),
                                      {QStringLiteral("Bàn này đã có."), QStringLiteral("Table exists")});
        }
        const QString id = QStringLiteral("table-n%1").arg(held->data.tables.size() + 1);
        // The new table has only an id and a number. pricing_mode and hourly_price appear after
        // the pricing route has set them, and the other fields of the generated tables stay
        // absent, so readers must cope with missing keys.
        held->data.tables.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("table_number"), number}});
        return Reply::json(QJsonObject{{QStringLiteral("id"), id}}, 201);
    });

    store.on(QStringLiteral("DELETE"), QStringLiteral("/stores/{storeId}/tables/{tableId}"),
             [owner, held](const RecordedRequest &request) {
                 if (auto refused = refuseOrdersAccess(*owner, request, request.param(QStringLiteral("storeId"))))
                     return *refused;
                 const QString id = request.param(QStringLiteral("tableId"));
                 const qsizetype before = held->data.tables.size();
                 held->data.tables.removeIf(
                     [&id](const QJsonObject &t) { return t.value(QStringLiteral("id")).toString() == id; });
                 // An unchanged size means that no table had this id, which is the only sign of it
                 // after the removal.
                 if (held->data.tables.size() == before)
                     return Reply::refusal(404, QStringLiteral("TABLE_NOT_FOUND"),
                                           {QStringLiteral("Không có bàn này."), QStringLiteral("No such table")});
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             });

    store.on(QStringLiteral("PATCH"), QStringLiteral("/stores/{storeId}/tables/{tableId}/pricing"),
             [owner, held](const RecordedRequest &request) {
                 if (auto refused = refuseOrdersAccess(*owner, request, request.param(QStringLiteral("storeId"))))
                     return *refused;
                 QJsonObject *table = findSampleTable(held->data, request.param(QStringLiteral("tableId")));
                 if (!table)
                     return Reply::refusal(404, QStringLiteral("TABLE_NOT_FOUND"),
                                           {QStringLiteral("Không có bàn này."), QStringLiteral("No such table")});
                 const QJsonObject body = request.jsonObject();
                 const QString mode = body.value(QStringLiteral("pricing_mode")).toString();
                 // Checked before either field is written, so a refused request leaves the table's
                 // pricing as it was.
                 if (mode != u"HOURLY" && mode != u"NONE")
                     return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                           {QStringLiteral("Cách tính giá (pricing_mode) không hợp lệ."),
                                            QStringLiteral("Bad pricing_mode")});
                 table->insert(QStringLiteral("pricing_mode"), mode);
                 // A missing or non-numeric hourly_price is stored as 0. The price is written for
                 // NONE as well, so switching the mode off replaces the old rate too.
                 table->insert(QStringLiteral("hourly_price"), body.value(QStringLiteral("hourly_price")).toDouble());
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             });
}

}  // namespace quoven::standin
