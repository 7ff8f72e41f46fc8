/*
 * Answers the routes for a store's Zalo messages from the switches, top-ups and credits kept in a
 * holder under the store, and from a message history that is replayed at each request that needs
 * it. A top-up starts as PENDING through the POST route and is settled through the control routes
 * or a direct call. Once PAID it leaves a credit, which the next replay turns into a wallet entry,
 * so the balance itself is never stored here. Each store route asks refuseZnsAccess before it
 * reads or changes anything.
 */
#include "SampleAreas.h"
#include "SampleClock.h"
#include "SampleStore.h"
#include "SampleStoreArea.h"
#include "SampleZnsArea.h"
#include "SampleZnsHistory.h"
#include "StandInServer.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>

namespace quoven::standin {

namespace {

// The wallet document shows at most this many entries; the balance still counts all of them.
constexpr int kWalletRows = 15;
// The wallet counts as low below this.
constexpr qint64 kLowBalance = 20000;

// What the Zalo message area keeps for the sample stores.
class ZnsSampleHolder final : public QObject
{
public:
    explicit ZnsSampleHolder(QObject *parent)
        : QObject(parent)
    {
        // holderOf finds the holder again by this name, so the two texts must stay the same;
        // otherwise each call would make a new, empty holder.
        setObjectName(QStringLiteral("sampleZnsHolder"));
    }
    // Holds only stores whose switches were changed during the run; switchesOf gives the starting
    // values for the others.
    QHash<QString, QJsonObject> switches;  // by store id
    // Paid top-ups in the order they were settled, handed to the history at each replay.
    QList<SampleZnsCredit> credits;
    // Oldest first; settleLatestZnsTopUp relies on the newest being last.
    QList<QJsonObject> topUps;
    bool topUpOpen = true;
    int nextTopUp = 1;
};

// Makes the holder at first use and gives it the store as parent, so it lives and is deleted with
// the store. The class has no Q_OBJECT, so the lookup tells it from the store's other children by
// name, not by type.
ZnsSampleHolder &holderOf(SampleStore &store)
{
    auto *holder = store.findChild<ZnsSampleHolder *>(QStringLiteral("sampleZnsHolder"), Qt::FindDirectChildrenOnly);
    return holder ? *holder : *new ZnsSampleHolder(&store);
}

// Returns a copy: a caller that changes it must put it back into the holder. Starting values are
// not saved by reading them, so the demo store's "updated_at" stays twelve days before the present
// until a first change.
QJsonObject switchesOf(SampleStore &store, const QString &storeId)
{
    ZnsSampleHolder &holder = holderOf(store);
    const auto found = holder.switches.constFind(storeId);
    if (found != holder.switches.cend())
        return *found;
    if (storeId == SampleStore::storeId())
        return QJsonObject{{QStringLiteral("order_received_enabled"), true},
                           {QStringLiteral("on_site_ready_enabled"), false},
                           {QStringLiteral("updated_by_name"), QStringLiteral("Chủ Quán Mẫu")},
                           {QStringLiteral("updated_at"), sampleStoreIso(store.now().addDays(-12))}};
    // Another store starts with both switches off and without the two "updated" fields, which
    // appear with its first change.
    return QJsonObject{{QStringLiteral("order_received_enabled"), false},
                       {QStringLiteral("on_site_ready_enabled"), false}};
}

// The fields added here go into a copy of the switches and never into the saved ones, so they are
// worked out anew for each answer.
QJsonObject settingsDocument(SampleStore &store, const QString &storeId)
{
    QJsonObject doc = switchesOf(store, storeId);
    // The order-confirmation sender is ready; the food-ready one is not yet.
    doc.insert(QStringLiteral("platform_ready"), true);
    doc.insert(QStringLiteral("on_site_platform_ready"), false);
    // Read from the store's settings at each call, so a change of the pickup mode shows here at
    // once.
    doc.insert(QStringLiteral("pickup_at_counter"),
               sampleStoreSettings(store, storeId).value(QStringLiteral("pickup_mode")).toString() == u"COUNTER");
    doc.insert(QStringLiteral("unit_fee"), double(kSampleZnsUnitFee));
    return doc;
}

// The usage of the month starting on `first`: its messages newest first and
// counters that agree with them; a month outside the six is empty.
QJsonObject usageMonth(const SampleZnsHistory &history, QDate first, int back)
{
    // The month is written even when it has no messages, so an empty month still answers with its
    // key, zero counters and an empty list.
    QJsonObject month{{QStringLiteral("month"), first.toString(QStringLiteral("yyyy-MM"))}};
    QJsonArray recent;
    qint64 sent = 0, skipped = 0, failed = 0, pending = 0, fee = 0;
    // The check must come before at(), which needs an index inside the list. A future month gives
    // a negative `back`, and one too far in the past gives kSampleZnsMonths or more.
    if (back >= 0 && back < kSampleZnsMonths) {
        for (const QJsonObject &message : history.months.at(back)) {
            const QString status = message.value(QStringLiteral("status")).toString();
            recent.append(message);
            // A failed message carries a fee of 0 because its charge is refunded in the wallet, so
            // the total covers only messages that were sent and paid for.
            fee += qint64(message.value(QStringLiteral("fee")).toDouble());
            // Each comparison adds 1 when it holds and 0 otherwise, so a message raises at most
            // one of the four counters.
            sent += status == u"SENT";
            pending += status == u"PENDING";
            failed += status == u"FAILED";
            skipped += status == u"SKIPPED";
        }
    }
    month.insert(QStringLiteral("sent"), double(sent));
    month.insert(QStringLiteral("skipped"), double(skipped));
    month.insert(QStringLiteral("failed"), double(failed));
    month.insert(QStringLiteral("pending"), double(pending));
    month.insert(QStringLiteral("fee_total"), double(fee));
    month.insert(QStringLiteral("recent"), recent);
    return month;
}

// Replays the whole timeline up to the present. The plan comes from a fixed seed, so the same time
// and credits give the same result, while a later call may include messages that have since come
// due.
SampleZnsHistory historyOf(SampleStore &store)
{
    return sampleZnsHistory(sampleStoreNow(store), holderOf(store).credits);
}

// Takes the balance, free count and entries from one replay, so that they agree with each other
// even if time moves on between requests.
QJsonObject walletDocument(SampleStore &store)
{
    const SampleZnsHistory history = historyOf(store);
    const qint64 freeUsed = history.freeUsedThisMonth;
    const qint64 balance = history.balance;
    QJsonArray recent;
    // The history hands its entries over newest first, so the first rows are the latest ones.
    for (qsizetype i = 0; i < history.entries.size() && i < kWalletRows; ++i)
        recent.append(history.entries.at(i));
    // "messages_left" adds what is free this month to what the balance pays for; the whole-number
    // division drops a remainder too small for one more fee. "low" looks at the balance alone,
    // whatever is still free, and a balance of exactly 20000 is not low.
    return QJsonObject{
        {QStringLiteral("balance"), double(balance)},
        {QStringLiteral("unit_fee"), double(kSampleZnsUnitFee)},
        {QStringLiteral("free_quota"), double(kSampleZnsFreeQuota)},
        {QStringLiteral("free_used"), double(freeUsed)},
        {QStringLiteral("free_left"), double(kSampleZnsFreeQuota - freeUsed)},
        {QStringLiteral("messages_left"), double(kSampleZnsFreeQuota - freeUsed + balance / kSampleZnsUnitFee)},
        {QStringLiteral("low"), balance < kLowBalance},
        {QStringLiteral("topup_amounts"), QJsonArray{50000, 100000, 200000, 500000}},
        {QStringLiteral("topup_available"), holderOf(store).topUpOpen},
        {QStringLiteral("recent"), recent},
    };
}

// Any account of the store reads; only its owner changes anything.
std::optional<Reply> refuseZnsAccess(const SampleStore &store, const RecordedRequest &request, bool write)
{
    // Without an account the answer is 401. With one, 403 covers both another store's id and a
    // write by someone other than the owner. An empty result means the route may go on.
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    if (request.param(QStringLiteral("id")) != account->storeId || (write && account->role != u"OWNER"))
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
    return std::nullopt;
}

// The pointer leads into the holder's list, so use it before a top-up is added, which may move the
// elements. Null when no top-up has this id.
QJsonObject *findTopUp(ZnsSampleHolder &holder, const QString &id)
{
    for (QJsonObject &topUp : holder.topUps) {
        if (topUp.value(QStringLiteral("id")).toString() == id)
            return &topUp;
    }
    return nullptr;
}

}  // namespace

QJsonObject sampleZnsWallet(SampleStore &store)
{
    return walletDocument(store);
}

// Affects new top-ups only: one made earlier can still be read and settled while top-up is closed.
void setZnsTopUpOpen(SampleStore &store, bool open)
{
    holderOf(store).topUpOpen = open;
}

// Only PAID is final: a top-up that has expired or was cancelled still takes a new status. The
// text is stored as given, and the control route checks it before calling.
bool settleLatestZnsTopUp(SampleStore &store, const QString &status)
{
    ZnsSampleHolder &holder = holderOf(store);
    if (holder.topUps.isEmpty())
        return false;
    QJsonObject &latest = holder.topUps.last();
    if (latest.value(QStringLiteral("status")).toString() == u"PAID")
        return false;  // credited once only
    latest.insert(QStringLiteral("status"), status);
    // The credit carries the present time, and the replay places it among the messages by that
    // time. From there on it can pay for messages that an empty wallet would have skipped.
    if (status == u"PAID")
        holder.credits.append(SampleZnsCredit{store.now(), qint64(latest.value(QStringLiteral("amount")).toDouble())});
    return true;
}

// The Zalo messages to the store's customers: the two switches, each
// month's usage, the message wallet and its top-ups.
void installZnsArea(SampleStore &store)
{
    // The handlers are kept by the store itself, so a plain pointer to it is enough.
    SampleStore *self = &store;
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/zns"), [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseZnsAccess(*self, request, false))
            return *refused;
        return Reply::json(settingsDocument(*self, request.param(QStringLiteral("id"))));
    });
    store.on(QStringLiteral("PUT"), QStringLiteral("/stores/{id}/zns"), [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseZnsAccess(*self, request, true))
            return *refused;
        const QJsonObject change = request.jsonObject();
        const QStringList keys = change.keys();
        // The count is checked before keys.first(), which must not be called on an empty list. A
        // body with "order_received_enabled" set to true passes; both switches at once, or the
        // text "true" in place of the boolean, gives 400.
        if (!request.json.isObject() || keys.size() != 1
            || (keys.first() != u"order_received_enabled" && keys.first() != u"on_site_ready_enabled")
            || !change.value(keys.first()).isBool())
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Cần đúng một công tắc đã biết, giá trị true hoặc false."),
                                   QStringLiteral("Exactly one known switch with true or false is required")});
        const QString storeId = request.param(QStringLiteral("id"));
        // Starts from the current values, so the switch that was not sent keeps its state. When
        // the demo store first turns on "on_site_ready_enabled", its "order_received_enabled"
        // stays true.
        QJsonObject switches = switchesOf(*self, storeId);
        switches.insert(keys.first(), change.value(keys.first()));
        const std::optional<SampleStore::Account> account = self->accountOf(request);
        switches.insert(QStringLiteral("updated_by_name"), account ? account->fullName : QString());
        switches.insert(QStringLiteral("updated_at"), sampleStoreIso(self->now()));
        // Saves the full set, not just the change, since switchesOf uses a saved entry as it is
        // and no longer falls back to the starting values.
        holderOf(*self).switches.insert(storeId, switches);
        return Reply::json(settingsDocument(*self, storeId));
    });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/zns/usage"), [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseZnsAccess(*self, request, false))
            return *refused;
        static const QRegularExpression monthKey(QStringLiteral("^(\\d{4})-(\\d{2})$"));
        const QString key = request.queryValue(QStringLiteral("month"));
        const QRegularExpressionMatch match = monthKey.match(key);
        // The pattern checks only the digits; QDate rejects a month that does not exist. "2025-13"
        // matches but gives an invalid date, and so the same 400 as text that does not match.
        const QDate first = match.hasMatch() ? QDate(match.captured(1).toInt(), match.captured(2).toInt(), 1) : QDate();
        if (!first.isValid())
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Tháng phải viết dạng YYYY-MM."),
                                   QStringLiteral("month must be YYYY-MM")});
        const QDate today = sampleStoreToday(*self);
        // Whole months between the two, across years: asked for 2024-11 in February 2025, this is
        // (2025 - 2024) * 12 + 2 - 11 = 3. The present month is 0 and a future one is negative.
        const int back = (today.year() - first.year()) * 12 + today.month() - first.month();
        return Reply::json(usageMonth(historyOf(*self), first, back));
    });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/zns/wallet"), [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseZnsAccess(*self, request, false))
            return *refused;
        return Reply::json(walletDocument(*self));
    });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/zns/wallet/topups"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseZnsAccess(*self, request, true))
                     return *refused;
                 ZnsSampleHolder &holder = holderOf(*self);
                 // Checked before the amount, so a closed top-up answers 409 whatever amount was
                 // sent.
                 if (!holder.topUpOpen)
                     return Reply::refusal(409, QStringLiteral("TOPUP_CLOSED"),
                                           {QStringLiteral("Nạp tiền trực tuyến đang tạm đóng."),
                                            QStringLiteral("Online top-up is closed")});
                 const QJsonValue amount = request.jsonObject().value(QStringLiteral("amount"));
                 // The amounts come from the wallet document, so what the app is offered and what
                 // is accepted here cannot drift apart. 100000 passes; 150000, or "100000" sent as
                 // text, gives 400.
                 const QJsonArray offered = walletDocument(*self).value(QStringLiteral("topup_amounts")).toArray();
                 if (!amount.isDouble() || !offered.contains(QJsonValue(amount.toDouble())))
                     return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                           {QStringLiteral("Không có mức nạp này."),
                                            QStringLiteral("amount is not offered")});
                 // The number only goes up, so ids stay unique during the run. The first is
                 // "topup-1", and its transfer text becomes "QUOVEN NAP TOPUP1".
                 const QString id = QStringLiteral("topup-%1").arg(holder.nextTopUp++);
                 const QString content = QStringLiteral("QUOVEN NAP %1").arg(id.toUpper().remove(u'-'));
                 const qint64 value = qint64(amount.toDouble());
                 // "expires_at" is fifteen minutes ahead but only informs the app: the status
                 // stays PENDING after that time until settleLatestZnsTopUp changes it.
                 const QJsonObject topUp{
                     {QStringLiteral("id"), id},
                     {QStringLiteral("amount"), double(value)},
                     {QStringLiteral("status"), QStringLiteral("PENDING")},
                     {QStringLiteral("checkout_url"), QStringLiteral("https://pay.quoven.example/checkout/") + id},
                     {QStringLiteral("qr_code"),
                      QStringLiteral("VIETQR|970422|1903686868686|%1|%2").arg(value).arg(content)},
                     {QStringLiteral("account_number"), QStringLiteral("1903686868686")},
                     {QStringLiteral("account_name"), QStringLiteral("CONG TY QUOVEN")},
                     {QStringLiteral("transfer_content"), content},
                     {QStringLiteral("expires_at"), sampleStoreIso(self->now().addSecs(15 * 60))},
                 };
                 // Now the latest, and so the one the control route settles; an older top-up still
                 // PENDING keeps that status.
                 holder.topUps.append(topUp);
                 return Reply::json(topUp, 201);
             });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/zns/wallet/topups/{topUpId}"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseZnsAccess(*self, request, false))
                     return *refused;
                 // The app can ask here repeatedly to see a top-up become PAID, since the lookup
                 // reads the stored object each time.
                 const QJsonObject *topUp = findTopUp(holderOf(*self), request.param(QStringLiteral("topUpId")));
                 if (!topUp)
                     return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                           {QStringLiteral("Không có lần nạp tiền này."),
                                            QStringLiteral("No such top-up")});
                 return Reply::json(*topUp);
             });
}

// These routes sit on another server than the store's own and hold a plain pointer to the store,
// so the store must live as long as they can be called.
void installZnsControlSwitches(StandInServer &control, SampleStore &store)
{
    SampleStore *self = &store;
    control.on(QStringLiteral("POST"), QStringLiteral("/control/zns-topup/{status}"), [self](const RecordedRequest &request) {
        // The status may come in either case: "paid" becomes "PAID", the form in which it is
        // stored and compared.
        const QString status = request.param(QStringLiteral("status")).toUpper();
        if (status != u"PAID" && status != u"EXPIRED" && status != u"CANCELLED")
            return Reply::refusal(400, QStringLiteral("UNKNOWN_STATUS"),
                                  {QStringLiteral("Trạng thái không hợp lệ."), QStringLiteral("Unknown status")});
        // The 409 covers both ways settling can fail: no top-up was made yet, or the latest one is
        // already PAID.
        return settleLatestZnsTopUp(*self, status) ? Reply::json(QJsonObject{{QStringLiteral("status"), status}})
                                                   : Reply::refusal(409, QStringLiteral("NO_OPEN_TOPUP"),
                                                                    {QStringLiteral("Không có lần nạp tiền nào đang chờ."),
                                                                     QStringLiteral("There is no top-up waiting.")});
    });
    control.on(QStringLiteral("POST"), QStringLiteral("/control/zns-topup-open/{mode}"), [self](const RecordedRequest &request) {
        // Unlike the status above, the mode is compared as written, so "on" is accepted and "ON"
        // gives 400.
        const QString mode = request.param(QStringLiteral("mode"));
        if (mode != u"on" && mode != u"off")
            return Reply::refusal(400, QStringLiteral("UNKNOWN_MODE"),
                                  {QStringLiteral("Chế độ không hợp lệ."), QStringLiteral("Unknown mode")});
        setZnsTopUpOpen(*self, mode == u"on");
        return Reply::json(QJsonObject{{QStringLiteral("topup_available"), mode == u"on"}});
    });
}

}  // namespace quoven::standin
