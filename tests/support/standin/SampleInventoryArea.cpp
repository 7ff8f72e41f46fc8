/*
 * Keeps the stock of one sample store in memory and serves the routes that list, create and adjust
 * its items. installInventoryArea hangs a SampleInventoryHolder on the store; the route handlers
 * and the free functions all work on that holder, so an order that takes ingredients out shows in
 * the next list and in the stock lines. The level and the days left are not stored but worked out
 * from stock, threshold and daily use whenever an item is sent. An adjustment with a client
 * request id is remembered with its answer, which lets a retry be answered without moving the
 * stock twice.
 */
#include "SampleInventoryArea.h"

#include "SampleAreas.h"
#include "SampleMenuArea.h"
#include "SampleStore.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <cmath>
#include <optional>

namespace quoven::standin {

namespace {

// Both the holder's constructor and the lookup use this name, so the two cannot drift apart.
const QString kInventoryHolderName = QStringLiteral("sampleInventoryHolder");
// Its own seed: the menu's seed keeps giving the menu it always gave.
constexpr quint32 sampleInventorySeed = 20240607;

// The items are filled by position in braces, so the order of the fields matters. rate7d stands
// last and is left out there, which keeps it at 0 until it is set separately.
struct SampleStockItem
{
    QString id;
    QString name;
    QString unit;
    double stock = 0;
    double threshold = 0;
    double dailyUse = 0;  // 0: not used lately, so no runway
    // Holds back the "level" field in the JSON; the stock and the days left are still sent.
    bool withoutLevel = false;
    double rate7d = 0;  // the last week's daily use
};

// One answered adjustment, kept by its client request id.
struct AnsweredAdjust
{
    // What was asked, without the request id but with the item's id, to tell a true retry from a
    // reused id.
    QByteArray body;
    Reply reply;
};

// The area's state, owned by the store as its QObject parent and deleted with it. The class has no
// Q_OBJECT, so findChild cannot tell it from another QObject by type, and the object name has to
// be unique among the store's direct children.
class SampleInventoryHolder : public QObject
{
public:
    explicit SampleInventoryHolder(SampleStore *store)
        : QObject(store)
    {
        setObjectName(kInventoryHolderName);
    }
    QList<SampleStockItem> items;
    QHash<QString, AnsweredAdjust> answered;
    // Number for the next created item's id; it only goes up, so an id is not given twice.
    int nextItem = 1;
    // How many coming adjustments still lose their answer.
    int dropAnswers = 0;

    // The pointer leads into the list itself, so changes through it stick, but it must not be kept
    // past an append to items. Null for an unknown id.
    SampleStockItem *item(const QString &id)
    {
        for (SampleStockItem &i : items)
            if (i.id == id)
                return &i;
        return nullptr;
    }
};

// Null until installInventoryArea has run, which the callers treat as a store without stock.
SampleInventoryHolder *inventoryHolderOf(SampleStore &store)
{
    return store.findChild<SampleInventoryHolder *>(kInventoryHolderName, Qt::FindDirectChildrenOnly);
}

QList<SampleStockItem> sampleStockItems()
{
    // With a fixed seed the same numbers come out on each run. Each ingredient takes one draw, and
    // a second one only when it is in use, so adding or moving an ingredient changes the daily use
    // of those after it. For a threshold of 10, a second draw of 3 gives 10 * 4 * 5 / 100 = 2 a
    // day. Small thresholds can round down to 0, which reads as not used.
    QRandomGenerator random(sampleInventorySeed);
    QList<SampleStockItem> items;
    // The menu's ingredients, so the recipes and this list agree.
    for (const SampleMenuIngredientEntry &i : sampleMenuIngredientEntries()) {
        // Daily use between 2 % and 20 % of the threshold's four-fold; one
        // ingredient in six has not been used lately.
        const double use = random.bounded(6) == 0 ? 0 : std::round(i.threshold * 4 * (2 + random.bounded(19)) / 100.0);
        items.append({i.id, i.name, i.unit, i.stock, i.threshold, use, false});
    }
    // Supplies: whole pieces and fractional kilos and litres.
    struct Supply { const char *id; const char *name; const char *unit; double stock; double threshold; double use; };
    // The figures are picked to spread over the levels: the paper straws are OUT at 0, the caramel
    // syrup is CRITICAL with 0.4 L at 0.3 a day, the peach syrup is LOW with 1.2 under its
    // threshold of 1.5, and the cake boxes have no recent use.
    const QList<Supply> supplies{
        {"inv-ly-nhua", "Ly nhựa 500ml", "cái", 420, 300, 95},
        {"inv-ly-giay", "Ly giấy 360ml", "cái", 1250, 200, 60},
        {"inv-nap-ly", "Nắp ly", "cái", 380, 300, 95},
        {"inv-ong-hut", "Ống hút giấy", "cái", 0, 200, 120},
        {"inv-ong-hut-to", "Ống hút trân châu", "cái", 140, 100, 45},
        {"inv-tui-giay", "Túi giấy mang đi", "cái", 260, 80, 30},
        {"inv-khan-giay", "Khăn giấy", "gói", 18, 10, 2.5},
        {"inv-hop-banh", "Hộp đựng bánh", "cái", 75, 50, 0},
        {"inv-duong-nuoc", "Đường nước", "L", 3.75, 2, 0.8},
        {"inv-siro-dao", "Siro đào", "L", 1.2, 1.5, 0.35},
        {"inv-siro-caramel", "Siro caramel", "L", 0.4, 1, 0.3},
        {"inv-bot-cacao", "Bột cacao", "kg", 2.5, 1, 0.15},
        {"inv-matcha", "Bột matcha", "kg", 0.75, 0.5, 0.12},
        {"inv-dau-an", "Dầu ăn", "L", 12.5, 3, 0.9},
        {"inv-nuoc-loc", "Nước lọc đóng bình", "bình", 6, 4, 3},
        {"inv-gang-tay", "Găng tay nilon", "hộp", 9, 2, 0.2},
    };
    for (const Supply &s : supplies)
        items.append({QString::fromUtf8(s.id), QString::fromUtf8(s.name), QString::fromUtf8(s.unit), s.stock,
                      s.threshold, s.use, false});
    // One item the server has not judged yet: no level at all.
    for (SampleStockItem &i : items)
        if (i.id == u"inv-gang-tay")
            i.withoutLevel = true;
    // Every third item ran faster last week, every third slower.
    for (qsizetype n = 0; n < items.size(); ++n) {
        const qsizetype spread = n % 3;
        // Rounded to two decimals. A daily use of 95 becomes 109.25, 85.5 or stays 95 by the
        // item's place in the list; a use of 0 stays 0, so an unused item does not gain a runway
        // here.
        items[n].rate7d = std::round(items[n].dailyUse * (spread == 0 ? 1.15 : spread == 1 ? 0.9 : 1.0) * 100) / 100;
    }
    return items;
}

std::optional<double> daysLeftOf(const SampleStockItem &item)
{
    return sampleDaysLeft(item.stock, item.rate7d, item.dailyUse);
}

// The order of the tests decides, as an item can meet several. A short runway beats the threshold,
// so a well-filled but fast item is still CRITICAL, and a low stock is reported as LOW even when
// the item has not been used lately.
QString levelOf(const SampleStockItem &item)
{
    if (item.stock <= 0)
        return QStringLiteral("OUT");
    const std::optional<double> days = daysLeftOf(item);
    // Exactly 2 days left is not critical any more.
    if (days && *days < 2)
        return QStringLiteral("CRITICAL");
    if (item.stock <= item.threshold)
        return QStringLiteral("LOW");
    if (!days)
        return QStringLiteral("NO_RECENT_USE");
    // Without the test for a threshold above 0, any stock of an item with no threshold would count
    // as overstock. With 1250 cups, a threshold of 200 and a runway over 2 days, 1250 is above
    // 1000 and gives OVERSTOCK.
    if (item.threshold > 0 && item.stock > item.threshold * 5)
        return QStringLiteral("OVERSTOCK");
    return QStringLiteral("OK");
}

// Whole numbers go out whole, the rest as they are.
QJsonValue quantityJson(double value)
{
    // Three decimals hide the noise of repeated adding and subtracting: 2.9999999 goes out as 3,
    // while 3.75 stays 3.75. The bound of 1e15 keeps the cast to qint64 within its range.
    const double rounded = std::round(value * 1000) / 1000;
    if (rounded == std::floor(rounded) && std::abs(rounded) < 1e15)
        return QJsonValue(qint64(rounded));
    return QJsonValue(rounded);
}

QJsonObject stockItemJson(const SampleStockItem &item)
{
    QJsonObject json{{QStringLiteral("id"), item.id},
                     {QStringLiteral("name"), item.name},
                     {QStringLiteral("unit"), item.unit},
                     {QStringLiteral("current_quantity"), quantityJson(item.stock)},
                     {QStringLiteral("min_quantity"), quantityJson(item.threshold)},
                     {QStringLiteral("status"), QStringLiteral("ACTIVE")},
                     {QStringLiteral("daily_rate"), item.dailyUse}};
    // A level or a runway that is not known is left out of the object rather than sent as null or
    // 0, so a reader has to test for the field.
    if (!item.withoutLevel)
        json.insert(QStringLiteral("level"), levelOf(item));
    if (const std::optional<double> days = daysLeftOf(item))
        json.insert(QStringLiteral("days_left"), *days);
    return json;
}

Reply validation(const Wording &message)
{
    return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"), message);
}

// The account may read and move the stock: the owner, or a manager given
// "inventory".
std::optional<Reply> refuseInventoryAccess(const SampleStore &store, const RecordedRequest &request,
                                           std::optional<QString> storeId)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    // Without a storeId only this comparison is skipped. The adjustment route has no store in its
    // path, so it passes none and relies on isSampleStoreOf instead.
    if (storeId && *storeId != account->storeId)
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
    if (account->role != u"OWNER" && !account->permissions.contains(QStringLiteral("inventory")))
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
    return std::nullopt;
}

// Only the one sample store has stock here. An account of another store passes the access check
// for its own store, then sees an empty list and gets 404 on a change.
bool isSampleStoreOf(const SampleStore &store, const RecordedRequest &request)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    return account && account->storeId == SampleStore::storeId();
}

}  // namespace

void dropNextAdjustAnswers(SampleStore &store, int count)
{
    // The count replaces what was left of an earlier one, and 0 switches the losses off again.
    if (SampleInventoryHolder *holder = inventoryHolderOf(store))
        holder->dropAnswers = count;
}

void deductSampleOrderStock(SampleStore &store, const QJsonObject &order)
{
    SampleInventoryHolder *holder = inventoryHolderOf(store);
    if (!holder)
        return;
    for (const QJsonValue &line : order.value(QStringLiteral("items")).toArray()) {
        const QJsonObject item = line.toObject();
        const QString name = item.value(QStringLiteral("item_name")).toString();
        // A line without a quantity reads as 0 and is counted as one serving.
        const double servings = std::max(1.0, item.value(QStringLiteral("quantity")).toDouble());
        for (const SampleMenuDishEntry &dish : sampleMenuDishes()) {
            if (dish.name != name)
                continue;
            for (const SampleMenuRecipeEntry &recipe : dish.recipe) {
                // An ingredient missing from the stock list is passed over. The stock stops at 0
                // instead of refusing the order: with 0.5 left, three servings of 0.2 leave 0 and
                // not -0.1.
                if (SampleStockItem *stock = holder->item(recipe.ingredientId))
                    stock->stock = std::max(0.0, stock->stock - recipe.quantity * servings);
            }
            break;
        }
    }
}

// The inventory routes. The list and the new item are under the store; the
// adjustment is addressed by the item alone and checked against the
// account's store.
double sampleRunwayRate(double rate7d, double rate28d)
{
    // A slower week does not lengthen the runway: 85.5 last week against 95 over four weeks still
    // gives 95.
    return std::max(rate7d, rate28d);
}

std::optional<double> sampleDaysLeft(double stock, double rate7d, double rate28d)
{
    const double rate = sampleRunwayRate(rate7d, rate28d);
    // Also keeps the division below from meeting a rate of 0.
    if (rate <= 0)
        return std::nullopt;
    // Rounded to two decimals: 420 pieces at weekly and monthly rates of 109.25 and 95 last 420 /
    // 109.25 = 3.84 days.
    return std::round(std::max(0.0, stock) / rate * 100) / 100;
}

QList<SampleStockLine> sampleStockLines(SampleStore &store)
{
    // The lines are copies taken now; later movements do not reach them.
    QList<SampleStockLine> lines;
    if (SampleInventoryHolder *holder = inventoryHolderOf(store))
        for (const SampleStockItem &i : std::as_const(holder->items))
            lines.append({i.id, i.name, i.unit, i.stock, i.threshold, i.dailyUse, i.rate7d});
    return lines;
}

void installInventoryArea(SampleStore &store)
{
    // To be called once per store: each call would add another holder under the same name, and the
    // lookup returns just one of them.
    auto *holder = new SampleInventoryHolder(&store);
    holder->items = sampleStockItems();
    SampleStore *owner = &store;
    // The handlers hold a QPointer, which turns null when the holder is destroyed, so they test it
    // before use.
    QPointer<SampleInventoryHolder> held(holder);

    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/inventory/items"),
             [owner, held](const RecordedRequest &request) {
                 if (auto refused = refuseInventoryAccess(*owner, request, request.param(QStringLiteral("storeId"))))
                     return *refused;
                 QJsonArray rows;
                 if (held && isSampleStoreOf(*owner, request)) {
                     for (const SampleStockItem &item : std::as_const(held->items))
                         rows.append(stockItemJson(item));
                 }
                 return Reply::json(QJsonObject{{QStringLiteral("items"), rows}});
             });

    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{storeId}/inventory/items"),
             [owner, held](const RecordedRequest &request) {
                 if (auto refused = refuseInventoryAccess(*owner, request, request.param(QStringLiteral("storeId"))))
                     return *refused;
                 const QJsonObject body = request.json.toObject();
                 const QJsonValue name = body.value(QStringLiteral("name"));
                 const QJsonValue unit = body.value(QStringLiteral("unit"));
                 const QJsonValue current = body.value(QStringLiteral("current_quantity"));
                 const QJsonValue minimum = body.value(QStringLiteral("min_quantity"));
                 // Only the name is required. A unit or quantity that is absent or null passes the
                 // checks and is later read as an empty text or 0.
                 if (!name.isString() || name.toString().trimmed().isEmpty())
                     return validation({QStringLiteral("Cần nhập tên."), QStringLiteral("name is required")});
                 if (!unit.isUndefined() && !unit.isNull() && !unit.isString())
                     return validation({QStringLiteral("Đơn vị phải là chữ."), QStringLiteral("unit must be a text")});
                 for (const QJsonValue &q : {current, minimum}) {
                     if (!q.isUndefined() && !q.isNull() && (!q.isDouble() || q.toDouble() < 0))
                         return validation({QStringLiteral("Số lượng phải là số từ 0 trở lên."),
                                            QStringLiteral("quantities must be numbers of 0 or more")});
                 }
                 if (!held || !isSampleStoreOf(*owner, request))
                     return Reply::refusal(404, QStringLiteral("NOT_FOUND"), notFoundWording());
                 // A new item has no daily use, so its level can only be OUT, LOW or
                 // NO_RECENT_USE: 5 in stock over a minimum of 2 gives NO_RECENT_USE, 2 over 2
                 // gives LOW.
                 SampleStockItem item{QStringLiteral("inv-moi-%1").arg(held->nextItem++), name.toString().trimmed(),
                                      unit.toString().trimmed(), current.toDouble(), minimum.toDouble(), 0, false};
                 held->items.append(item);
                 return Reply::json(stockItemJson(item), 201);
             });

    store.on(QStringLiteral("POST"), QStringLiteral("/inventory/items/{itemId}/adjust"),
             [owner, held](const RecordedRequest &request) {
                 if (auto refused = refuseInventoryAccess(*owner, request, std::nullopt))
                     return *refused;
                 // An unknown item and an account of another store both end as null and get the
                 // same 404. The pointer stays good because nothing is appended to the items in
                 // this handler.
                 SampleStockItem *item = held && isSampleStoreOf(*owner, request)
                     ? held->item(request.param(QStringLiteral("itemId")))
                     : nullptr;
                 if (!item)
                     return Reply::refusal(404, QStringLiteral("NOT_FOUND"), notFoundWording());
                 const QJsonObject body = request.json.toObject();
                 const QString type = body.value(QStringLiteral("type")).toString();
                 const QJsonValue quantity = body.value(QStringLiteral("quantity"));
                 if (type != u"IMPORT" && type != u"EXPORT")
                     return validation({QStringLiteral("type phải là IMPORT hoặc EXPORT."),
                                        QStringLiteral("type must be IMPORT or EXPORT")});
                 if (!quantity.isDouble() || quantity.toDouble() <= 0)
                     return validation({QStringLiteral("Số lượng phải lớn hơn 0."),
                                        QStringLiteral("quantity must be above 0")});
                 const QJsonValue note = body.value(QStringLiteral("note"));
                 if (!note.isUndefined() && !note.isNull() && !note.isString())
                     return validation({QStringLiteral("Ghi chú phải là chữ."), QStringLiteral("note must be a text")});
                 const QString requestId = body.value(QStringLiteral("client_request_id")).toString();
                 // The id is the key of the lookup, so it is left out of what is compared.
                 // QJsonObject keeps its keys sorted, so the order in which a client writes them
                 // makes no difference. The item's id comes from the path and is added, so that
                 // reusing a request id for another item is a conflict.
                 QJsonObject withoutId = body;
                 withoutId.remove(QStringLiteral("client_request_id"));
                 const QByteArray fingerprint = QJsonDocument(withoutId).toJson(QJsonDocument::Compact)
                     + request.param(QStringLiteral("itemId")).toUtf8();
                 // Looked up before the stock is checked: a retry of an export that took the last
                 // 5 pieces must get its first answer and not INSUFFICIENT_STOCK.
                 if (!requestId.isEmpty()) {
                     const auto seen = held->answered.constFind(requestId);
                     if (seen != held->answered.constEnd()) {
                         if (seen->body != fingerprint)
                             return Reply::refusal(409, QStringLiteral("IDEMPOTENCY_CONFLICT"),
                                                   {QStringLiteral("client_request_id đã được dùng cho một lần điều chỉnh khác."),
                                                    QStringLiteral("client_request_id was used for another adjustment")});
                         return seen->reply;
                     }
                 }
                 const double amount = quantity.toDouble();
                 // The small margin allows for binary fractions: 0.3 less 0.1 leaves slightly
                 // under 0.2, and taking out 0.2 should still work. A remainder a hair below 0 is
                 // sent as 0 and counts as OUT.
                 if (type == u"EXPORT" && amount > item->stock + 1e-9)
                     return Reply::refusal(400, QStringLiteral("INSUFFICIENT_STOCK"),
                                           {QStringLiteral("Không đủ hàng trong kho để xuất."),
                                            QStringLiteral("not enough stock to take out")});
                 item->stock = type == u"IMPORT" ? item->stock + amount : item->stock - amount;
                 // Built after the movement, so it shows the new stock. Only adjustments that went
                 // through are remembered; a request id that was refused can be tried again.
                 const Reply answer = Reply::json(stockItemJson(*item));
                 if (!requestId.isEmpty())
                     held->answered.insert(requestId, {fingerprint, answer});
                 // Comes after the answer is stored, which is what lets the retry find it.
                 // Refusals and repeated answers return earlier and do not use up the count.
                 if (held->dropAnswers > 0) {
                     --held->dropAnswers;
                     return Reply::failure(Fault::closeWithoutAnswer);
                 }
                 return answer;
             });
}

}  // namespace quoven::standin
