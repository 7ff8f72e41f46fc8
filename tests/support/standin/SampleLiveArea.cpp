/*
 * Makes the sample store move: it adds orders and staff calls, pushes orders through their
 * statuses and tells connected clients over the store socket. installLiveArea has to run first,
 * since it creates the SampleLiveHolder that keeps the calls, counters and timers; the other
 * functions look that holder up on the store and do nothing, or return an empty result, when it or
 * the order data they need is absent. Two timers drive the busy mode, while the same add and
 * advance functions can also be called directly. Data is changed before its event goes out, so a
 * client that reads again on the event finds the new state.
 */
#include "SampleLiveArea.h"

#include "SampleAreas.h"
#include "SampleInventoryArea.h"
#include "SampleOrdersArea.h"
#include "SampleStore.h"
#include "StandInServer.h"
#include "WebSocketSession.h"

#include <QJsonArray>
#include <QPointer>
#include <QTimer>
#include <QTimeZone>

namespace quoven::standin {

namespace {

// Set in the holder's constructor and searched for in liveHolderOf. The class declares no Q_OBJECT
// of its own, so this name is what tells the holder from the store's other children.
const QString kLiveHolderName = QStringLiteral("sampleLiveHolder");

// The open staff calls and the busy-store timers, kept with the store.
class SampleLiveHolder : public QObject
{
public:
    // The store is the parent, and the holder is parent to both timers, so deleting the store
    // frees them all.
    explicit SampleLiveHolder(SampleStore *store)
        : QObject(store)
        , orderTimer(new QTimer(this))
        , callTimer(new QTimer(this))
    {
        setObjectName(kLiveHolderName);
    }
    // Oldest first, as new calls are appended. A call stays until its table is served.
    QList<QJsonObject> calls;
    // Gives a call its id and its reason, and also serves as the turn when a table has to be
    // picked.
    int nextCall = 1;
    // Only picks the table for the next live order; the order's number comes from the orders
    // themselves.
    int nextOrder = 1;
    QTimer *orderTimer;
    QTimer *callTimer;
    // Its parity decides what a tick does. Stopping the busy mode doesn't reset it, so the
    // alternation goes on where it left off.
    int busyTicks = 0;
};

SampleLiveHolder *liveHolderOf(SampleStore &store)
{
    // Null until installLiveArea has run, so callers check before use.
    return store.findChild<SampleLiveHolder *>(kLiveHolderName, Qt::FindDirectChildrenOnly);
}

QString liveIsoNow()
{
    // Writes the time at a fixed UTC+7: 20:30 UTC becomes 03:30 of the next day.
    // advanceSampleOrder compares dates at the same offset, so the two have to change together.
    return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(7 * 3600)).toString(Qt::ISODateWithMs);
}

std::optional<Reply> refuseLiveAccess(const SampleStore &store, const RecordedRequest &request, const QString &storeId)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    // The store in the path must be the caller's own, and this comes before the role, so even an
    // owner is refused on another store.
    if (storeId != account->storeId)
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
    // Either of the two permissions is enough; the owner needs neither.
    if (account->role != u"OWNER" && !account->permissions.contains(QStringLiteral("tables"))
        && !account->permissions.contains(QStringLiteral("orders")))
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
    return std::nullopt;
}

QJsonObject liveTableOf(SampleStore &store, const QString &tableId)
{
    // An unknown id and missing order data both give an empty object, which addSampleStaffCall
    // takes as "no table".
    SampleOrdersData *data = sampleOrdersOf(store);
    if (!data)
        return {};
    for (const QJsonObject &table : std::as_const(data->tables)) {
        if (table.value(QStringLiteral("id")).toString() == tableId)
            return table;
    }
    return {};
}

QJsonObject pickSeatedTable(SampleStore &store, int turn)
{
    SampleOrdersData *data = sampleOrdersOf(store);
    if (!data || data->tables.isEmpty())
        return {};
    // Only a table in service takes guests, orders and calls.
    QList<QJsonObject> seated;
    QList<QJsonObject> inService;
    for (const QJsonObject &table : std::as_const(data->tables)) {
        if (table.value(QStringLiteral("status")).toString() == u"INACTIVE")
            continue;
        inService.append(table);
        if (table.value(QStringLiteral("has_active_session")).toBool())
            seated.append(table);
    }
    // Prefers tables with guests, then tables in service, and takes the full list only when all
    // are inactive. The turn wraps around: with 3 tables to choose from, turn 4 gives index 1. It
    // must not be negative.
    const QList<QJsonObject> &from = !seated.isEmpty() ? seated : !inService.isEmpty() ? inService : data->tables;
    return from.at(turn % from.size());
}

QJsonObject makeLiveCall(SampleLiveHolder &holder, const QJsonObject &table, const QString &calledAt)
{
    static const char *const reasons[] = {"ORDER", "PAYMENT", "HELP"};
    // Numbers start at 1, so the first call gets 1 % 3, PAYMENT, then come HELP and ORDER. The
    // call opened in installLiveArea asks for the bill only because it is the first one made.
    const int n = holder.nextCall++;
    return QJsonObject{{QStringLiteral("call_id"), QStringLiteral("call-%1").arg(n)},
                       {QStringLiteral("table_id"), table.value(QStringLiteral("id")).toString()},
                       {QStringLiteral("table_name"), table.value(QStringLiteral("table_number")).toString()},
                       {QStringLiteral("reason"), QString::fromLatin1(reasons[n % 3])},
                       {QStringLiteral("called_at"), calledAt}};
}

void busyTick(SampleStore &store)
{
    SampleLiveHolder *holder = liveHolderOf(store);
    if (!holder)
        return;
    // Every other tick a new order, in between a status move.
    if (holder->busyTicks++ % 2 == 0)
        addSampleLiveOrder(store);
    else
        advanceSampleOrder(store);
}

}  // namespace

void sendStoreEvent(SampleStore &store, const QJsonObject &event)
{
    StandInServer *server = store.server();
    if (!server)
        return;
    // Only open sockets on this store's own path get the event. Nothing is queued, so a client
    // that connects later has to read the state over HTTP.
    const QString path = QStringLiteral("/ws/") + SampleStore::storeId();
    for (WebSocketSession *session : server->webSockets()) {
        if (session && session->isOpen() && session->path() == path)
            session->sendJson(event);
    }
}

QJsonObject addSampleLiveOrder(SampleStore &store)
{
    SampleOrdersData *data = sampleOrdersOf(store);
    SampleLiveHolder *holder = liveHolderOf(store);
    // A new order is a copy of an existing one, so an empty list offers nothing to build from.
    if (!data || !holder || data->orders.isEmpty())
        return {};
    // Takes the highest number in the whole list rather than trusting its order: with 41 as the
    // highest, the new order is number 42 with id ord-42.
    qint64 number = 0;
    for (const QJsonObject &o : std::as_const(data->orders))
        number = std::max(number, qint64(o.value(QStringLiteral("order_number")).toDouble()));
    ++number;
    // A copy of the newest table order, placed now and still to be made.
    QJsonObject order = data->orders.first();
    for (const QJsonObject &o : std::as_const(data->orders)) {
        if (!o.value(QStringLiteral("is_remote")).toBool()) {
            order = o;
            break;
        }
    }
    const QJsonObject table = pickSeatedTable(store, holder->nextOrder++);
    order.insert(QStringLiteral("id"), QStringLiteral("ord-%1").arg(number));
    order.insert(QStringLiteral("order_number"), double(number));
    // The copied order may already be paid, handled or delivered, so each trace of that is reset;
    // what isn't overwritten here, such as its items, carries over.
    order.insert(QStringLiteral("status"), QStringLiteral("PENDING"));
    order.insert(QStringLiteral("payment_status"), QStringLiteral("PENDING"));
    order.insert(QStringLiteral("payment_method"), QString());
    order.insert(QStringLiteral("processed_by"), QString());
    order.insert(QStringLiteral("is_remote"), false);
    order.insert(QStringLiteral("table_number"), table.value(QStringLiteral("table_number")).toString());
    order.insert(QStringLiteral("created_at"), liveIsoNow());
    order.remove(QStringLiteral("delivered_at"));
    // New orders go to the front; advanceSampleOrder depends on that when it looks for the oldest
    // from the back.
    data->orders.prepend(order);
    deductSampleOrderStock(store, order);
    sendStoreEvent(store, QJsonObject{{QStringLiteral("type"), QStringLiteral("NEW_ORDER")},
                                      {QStringLiteral("order_id"), order.value(QStringLiteral("id"))}});
    return order;
}

bool advanceSampleOrder(SampleStore &store)
{
    SampleOrdersData *data = sampleOrdersOf(store);
    if (!data)
        return false;
    const QString today = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(7 * 3600)).date().toString(Qt::ISODate);
    // Starts at the back, where the oldest orders are, and moves one order by one step per call.
    // The oldest open order of today thus goes to PREPARING and then COMPLETED before a newer one
    // gets a turn.
    for (qsizetype i = data->orders.size() - 1; i >= 0; --i) {
        QJsonObject &order = data->orders[i];
        const QString status = order.value(QStringLiteral("status")).toString();
        // Compares the date at the start of the timestamp, so open orders of earlier days are left
        // as they are.
        if (!order.value(QStringLiteral("created_at")).toString().startsWith(today))
            continue;
        if (status != u"PENDING" && status != u"PREPARING")
            continue;
        order.insert(QStringLiteral("status"), status == u"PENDING" ? QStringLiteral("PREPARING")
                                                                    : QStringLiteral("COMPLETED"));
        // Reads the status after the insert, so the event carries the new one.
        sendStoreEvent(store, QJsonObject{{QStringLiteral("type"), QStringLiteral("ORDER_STATUS_UPDATED")},
                                          {QStringLiteral("order_id"), order.value(QStringLiteral("id"))},
                                          {QStringLiteral("status"), order.value(QStringLiteral("status"))}});
        return true;
    }
    return false;
}

QJsonObject addSampleStaffCall(SampleStore &store, const QString &tableId)
{
    SampleLiveHolder *holder = liveHolderOf(store);
    if (!holder)
        return {};
    // Without an id the next call number picks the table, but only makeLiveCall moves that number
    // on, so a call for an unknown table uses none up.
    const QJsonObject table = tableId.isEmpty() ? pickSeatedTable(store, holder->nextCall) : liveTableOf(store, tableId);
    if (table.isEmpty())
        return {};
    const QJsonObject call = makeLiveCall(*holder, table, liveIsoNow());
    holder->calls.append(call);
    // The type belongs to the socket message only; the stored call and the one returned stay
    // without it.
    QJsonObject message = call;
    message.insert(QStringLiteral("type"), QStringLiteral("STAFF_CALL"));
    sendStoreEvent(store, message);
    return call;
}

void setSampleStoreBusy(SampleStore &store, bool busy)
{
    SampleLiveHolder *holder = liveHolderOf(store);
    if (!holder)
        return;
    if (!busy) {
        holder->orderTimer->stop();
        holder->callTimer->stop();
        return;
    }
    // An order tick every 10 seconds, adding and advancing in turn, makes one new order every 20
    // seconds. Each order needs two advances to complete, so open orders pile up while the store
    // is busy. Calls come every 2 minutes. Starting again while running begins both intervals
    // anew.
    holder->orderTimer->start(10'000);
    holder->callTimer->start(120'000);
}

bool isSampleStoreBusy(SampleStore &store)
{
    SampleLiveHolder *holder = liveHolderOf(store);
    // Both timers start and stop together, so one of them answers for the pair.
    return holder && holder->orderTimer->isActive();
}

void installLiveArea(SampleStore &store)
{
    auto *holder = new SampleLiveHolder(&store);
    SampleStore *owner = &store;
    QPointer<SampleLiveHolder> held(holder);
    // With the holder as context, the connections end when it is destroyed, so no tick runs after
    // that.
    QObject::connect(holder->orderTimer, &QTimer::timeout, holder, [owner] { busyTick(*owner); });
    QObject::connect(holder->callTimer, &QTimer::timeout, holder, [owner] { addSampleStaffCall(*owner); });

    // One call already open when the day starts: a seated table asked for
    // the bill a few minutes ago.
    const QJsonObject waiting = pickSeatedTable(store, 0);
    if (!waiting.isEmpty()) {
        const QString fourMinutesAgo = QDateTime::currentDateTimeUtc()
                                           .addSecs(-4 * 60)
                                           .toTimeZone(QTimeZone(7 * 3600))
                                           .toString(Qt::ISODateWithMs);
        // Added straight to the list with no event, so clients learn of it from the staff-calls
        // route.
        holder->calls.append(makeLiveCall(*holder, waiting, fourMinutesAgo));
    }

    // The store socket takes only a valid bearer token, of this store.
    if (StandInServer *server = store.server()) {
        server->guardUpgrades(QStringLiteral("/ws/{store}"), [owner](const RecordedRequest &upgrade) -> std::optional<Reply> {
            const std::optional<SampleStore::Account> account = owner->accountOf(upgrade);
            if (!account)
                return SampleStore::unauthorized();
            // The pattern matches whatever store is named, so the full path is compared with the
            // account's own store. Returning no reply lets the upgrade go ahead.
            if (upgrade.path != QStringLiteral("/ws/") + account->storeId)
                return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
            return std::nullopt;
        });
    }

    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/staff-calls"),
             [owner, held](const RecordedRequest &request) {
                 if (auto refused = refuseLiveAccess(*owner, request, request.param(QStringLiteral("storeId"))))
                     return *refused;
                 QJsonArray items;
                 for (const QJsonObject &call : std::as_const(held->calls))
                     items.append(call);
                 return Reply::json(QJsonObject{{QStringLiteral("items"), items}});
             });

    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{storeId}/staff-calls/{callId}/handle"),
             [owner, held](const RecordedRequest &request) {
                 if (auto refused = refuseLiveAccess(*owner, request, request.param(QStringLiteral("storeId"))))
                     return *refused;
                 const QString callId = request.param(QStringLiteral("callId"));
                 // The table has to be found before the removal below, which deletes the call that
                 // names it. If a table has two open calls, handling one removes both, and
                 // handling the other afterwards gets the 404.
                 QString tableId;
                 for (const QJsonObject &call : std::as_const(held->calls)) {
                     if (call.value(QStringLiteral("call_id")).toString() == callId)
                         tableId = call.value(QStringLiteral("table_id")).toString();
                 }
                 if (tableId.isEmpty())
                     return Reply::refusal(404, QStringLiteral("STAFF_CALL_NOT_FOUND"),
                                           {QStringLiteral("Không có lượt gọi nhân viên này."),
                                            QStringLiteral("No such staff call")});
                 // Serving a table answers all of its calls.
                 held->calls.removeIf([&tableId](const QJsonObject &call) {
                     return call.value(QStringLiteral("table_id")).toString() == tableId;
                 });
                 // Names the table rather than the call, matching what was removed.
                 sendStoreEvent(*owner, QJsonObject{{QStringLiteral("type"), QStringLiteral("STAFF_CALL_HANDLED")},
                                                    {QStringLiteral("table_id"), tableId}});
                 return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
             });
}

}  // namespace quoven::standin
