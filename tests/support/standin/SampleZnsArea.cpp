#include "SampleAreas.h"
#include "SampleStore.h"
#include "SampleStoreArea.h"
#include "SampleZnsArea.h"
#include "StandInServer.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>

namespace quoven::standin {

namespace {

// The same seed gives the same months and wallet on every machine.
class ZnsSampleRandom
{
public:
    explicit ZnsSampleRandom(quint64 seed)
        : m_state(seed ? seed : 0x9E3779B97F4A7C15ull)
    {
    }
    quint64 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    int below(int n) { return n <= 0 ? 0 : int(next() % quint64(n)); }

private:
    quint64 m_state;
};

constexpr quint64 kZnsSeed = 20261216;
constexpr qint64 kUnitFee = 300;

const QTimeZone storeZone(7 * 3600);

QString isoOf(const QDateTime &moment)
{
    return moment.toTimeZone(storeZone).toString(Qt::ISODate);
}

struct ZnsTopUpRecord
{
    QJsonObject json;
};

// What the Zalo message area keeps for the sample stores.
class ZnsSampleHolder final : public QObject
{
public:
    explicit ZnsSampleHolder(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("sampleZnsHolder"));
    }
    QHash<QString, QJsonObject> switches;  // by store id
    bool walletMade = false;
    qint64 balance = 0;
    QJsonArray entries;  // newest first
    QList<QJsonObject> topUps;
    bool topUpOpen = true;
    int nextTopUp = 1;
};

ZnsSampleHolder &holderOf(SampleStore &store)
{
    auto *holder = store.findChild<ZnsSampleHolder *>(QStringLiteral("sampleZnsHolder"), Qt::FindDirectChildrenOnly);
    return holder ? *holder : *new ZnsSampleHolder(&store);
}

QJsonObject switchesOf(ZnsSampleHolder &holder, const QString &storeId)
{
    const auto found = holder.switches.constFind(storeId);
    if (found != holder.switches.cend())
        return *found;
    if (storeId == SampleStore::storeId())
        return QJsonObject{{QStringLiteral("order_received_enabled"), true},
                           {QStringLiteral("on_site_ready_enabled"), false},
                           {QStringLiteral("updated_by_name"), QStringLiteral("Chủ quán Mẫu")},
                           {QStringLiteral("updated_at"),
                            isoOf(QDateTime::currentDateTimeUtc().addDays(-12))}};
    return QJsonObject{{QStringLiteral("order_received_enabled"), false},
                       {QStringLiteral("on_site_ready_enabled"), false}};
}

QJsonObject settingsDocument(SampleStore &store, const QString &storeId)
{
    QJsonObject doc = switchesOf(holderOf(store), storeId);
    // The order-confirmation sender is ready; the food-ready one is not yet.
    doc.insert(QStringLiteral("platform_ready"), true);
    doc.insert(QStringLiteral("on_site_platform_ready"), false);
    doc.insert(QStringLiteral("pickup_at_counter"),
               sampleStoreSettings(store, storeId).value(QStringLiteral("pickup_mode")).toString() == u"COUNTER");
    doc.insert(QStringLiteral("unit_fee"), double(kUnitFee));
    return doc;
}

const char16_t *const kReasons[] = {u"GIO_CAM",  u"QUA_HAN",  u"DON_DA_HUY",  u"DON_KHONG_CON",
                                    u"SDT_KHONG_HOP_LE", u"NGUOI_NHAN", u"HAN_MUC", u"DU_LIEU",
                                    u"HET_LAN_THU", u"HET_TIEN", u"MA_LA_MOI"};

// A month of the last six (0 = this month): messages with every status,
// every reason code and an unknown one, and counters that agree with them.
QJsonObject usageMonth(QDate first, int back)
{
    QJsonObject month{{QStringLiteral("month"), first.toString(QStringLiteral("yyyy-MM"))}};
    QJsonArray recent;
    qint64 sent = 0, skipped = 0, failed = 0, pending = 0, fee = 0;
    if (back <= 5) {
        ZnsSampleRandom random(kZnsSeed + quint64(back) * 7919);
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(storeZone).date();
        const int lastDay = back == 0 ? today.day() : first.daysInMonth();
        const int count = back == 0 ? 24 + random.below(10) : 38 + random.below(13);
        for (int i = 0; i < count; ++i) {
            const int day = lastDay - (i * lastDay) / count;
            const QDateTime created(QDate(first.year(), first.month(), std::max(1, day)),
                                    QTime(8 + random.below(13), random.below(60)), storeZone);
            QString status;
            QString reason;
            const int pick = (i < 14) ? i % 4 : random.below(10);
            if (pick == 0 || pick >= 4)
                status = QStringLiteral("SENT");
            else if (pick == 1)
                status = QStringLiteral("PENDING");
            else if (pick == 2)
                status = QStringLiteral("FAILED");
            else
                status = QStringLiteral("SKIPPED");
            if (status == u"FAILED" || status == u"SKIPPED")
                reason = QString::fromUtf16(kReasons[(i / 2 + random.below(3)) % std::size(kReasons)]);
            if (i < 22 && (status == u"FAILED" || status == u"SKIPPED"))
                reason = QString::fromUtf16(kReasons[(i / 2) % std::size(kReasons)]);
            QJsonObject message{{QStringLiteral("type"),
                                 random.below(3) == 0 ? QStringLiteral("MON_SAN_SANG") : QStringLiteral("DA_NHAN_DON")},
                                {QStringLiteral("status"), status},
                                {QStringLiteral("reason"), reason},
                                {QStringLiteral("created_at"), isoOf(created)}};
            if (i % 9 != 4)
                message.insert(QStringLiteral("order_number"), 1000 + (5 - back) * 200 + count - i);
            if (status == u"FAILED" && i % 3 != 1)
                message.insert(QStringLiteral("error_code"), -(100 + random.below(40)));
            const qint64 messageFee = status == u"SENT" ? kUnitFee : 0;
            message.insert(QStringLiteral("fee"), double(messageFee));
            if (status == u"SENT")
                message.insert(QStringLiteral("sent_at"), isoOf(created.addSecs(20 + random.below(200))));
            recent.append(message);
            fee += messageFee;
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

// Fifteen transactions of every kind, newest first, ending at the balance.
void makeWallet(ZnsSampleHolder &holder)
{
    if (holder.walletMade)
        return;
    holder.walletMade = true;
    holder.balance = 12000;
    struct Step
    {
        const char16_t *type;
        qint64 amount;
        const char16_t *note;
        const char16_t *by;
    };
    static const Step steps[] = {
        {u"TRU", -300, u"Tin xác nhận đơn #1248", u""},
        {u"TRU", -300, u"Tin xác nhận đơn #1247", u""},
        {u"HOAN", 300, u"Hoàn phí tin không gửi được", u""},
        {u"TRU", -300, u"Tin món đã sẵn sàng #1245", u""},
        {u"DIEU_CHINH", 5000, u"Quoven tặng khi ra mắt", u"Hỗ trợ Quoven"},
        {u"TRU", -300, u"Tin xác nhận đơn #1241", u""},
        {u"TRU", -300, u"", u""},
        {u"NAP", 50000, u"Nạp qua chuyển khoản", u"Chủ quán Mẫu"},
        {u"TRU", -300, u"Tin xác nhận đơn #1236", u""},
        {u"HOAN", 300, u"", u""},
        {u"TRU", -300, u"Tin xác nhận đơn #1233", u""},
        {u"TRU", -300, u"Tin xác nhận đơn #1230", u""},
        {u"DIEU_CHINH", -1500, u"Điều chỉnh phí tháng trước", u"Hỗ trợ Quoven"},
        {u"NAP", 20000, u"Nạp qua trang thanh toán", u"Chủ quán Mẫu"},
        {u"TRU", -300, u"Tin xác nhận đơn #1224", u""},
    };
    qint64 after = holder.balance;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int i = 0;
    for (const Step &step : steps) {
        QJsonObject entry{{QStringLiteral("type"), QString::fromUtf16(step.type)},
                          {QStringLiteral("amount"), double(step.amount)},
                          {QStringLiteral("balance_after"), double(after)},
                          {QStringLiteral("note"), QString::fromUtf16(step.note)},
                          {QStringLiteral("by_name"), QString::fromUtf16(step.by)}};
        if (i != 6)
            entry.insert(QStringLiteral("created_at"), isoOf(now.addSecs(-qint64(i) * 9 * 3600 - 1800)));
        holder.entries.append(entry);
        after -= step.amount;
        ++i;
    }
}

QJsonObject walletDocument(ZnsSampleHolder &holder)
{
    makeWallet(holder);
    const qint64 freeQuota = 100;
    const qint64 freeUsed = 63;
    return QJsonObject{
        {QStringLiteral("balance"), double(holder.balance)},
        {QStringLiteral("unit_fee"), double(kUnitFee)},
        {QStringLiteral("free_quota"), double(freeQuota)},
        {QStringLiteral("free_used"), double(freeUsed)},
        {QStringLiteral("free_left"), double(freeQuota - freeUsed)},
        {QStringLiteral("messages_left"), double(freeQuota - freeUsed + holder.balance / kUnitFee)},
        {QStringLiteral("low"), holder.balance < 20000},
        {QStringLiteral("topup_amounts"), QJsonArray{50000, 100000, 200000, 500000}},
        {QStringLiteral("topup_available"), holder.topUpOpen},
        {QStringLiteral("recent"), holder.entries},
    };
}

// Any account of the store reads; only its owner changes anything.
std::optional<Reply> refuseZnsAccess(const SampleStore &store, const RecordedRequest &request, bool write)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    if (request.param(QStringLiteral("id")) != account->storeId || (write && account->role != u"OWNER"))
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
    return std::nullopt;
}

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
    return walletDocument(holderOf(store));
}

void setZnsTopUpOpen(SampleStore &store, bool open)
{
    holderOf(store).topUpOpen = open;
}

bool settleLatestZnsTopUp(SampleStore &store, const QString &status)
{
    ZnsSampleHolder &holder = holderOf(store);
    if (holder.topUps.isEmpty())
        return false;
    QJsonObject &latest = holder.topUps.last();
    if (latest.value(QStringLiteral("status")).toString() == u"PAID")
        return false;  // credited once only
    latest.insert(QStringLiteral("status"), status);
    if (status == u"PAID") {
        makeWallet(holder);
        const qint64 amount = qint64(latest.value(QStringLiteral("amount")).toDouble());
        holder.balance += amount;
        holder.entries.prepend(QJsonObject{{QStringLiteral("type"), QStringLiteral("NAP")},
                                           {QStringLiteral("amount"), double(amount)},
                                           {QStringLiteral("balance_after"), double(holder.balance)},
                                           {QStringLiteral("note"), QStringLiteral("Nạp qua chuyển khoản")},
                                           {QStringLiteral("by_name"), QStringLiteral("Chủ quán Mẫu")},
                                           {QStringLiteral("created_at"), isoOf(QDateTime::currentDateTimeUtc())}});
        while (holder.entries.size() > 15)
            holder.entries.removeLast();
    }
    return true;
}

// The Zalo messages to the store's customers: the two switches, each
// month's usage, the message wallet and its top-ups.
void installZnsArea(SampleStore &store)
{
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
        if (!request.json.isObject() || keys.size() != 1
            || (keys.first() != u"order_received_enabled" && keys.first() != u"on_site_ready_enabled")
            || !change.value(keys.first()).isBool())
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Cần đúng một công tắc đã biết, giá trị true hoặc false."),
                                   QStringLiteral("Exactly one known switch with true or false is required")});
        const QString storeId = request.param(QStringLiteral("id"));
        ZnsSampleHolder &holder = holderOf(*self);
        QJsonObject switches = switchesOf(holder, storeId);
        switches.insert(keys.first(), change.value(keys.first()));
        const std::optional<SampleStore::Account> account = self->accountOf(request);
        switches.insert(QStringLiteral("updated_by_name"), account ? account->fullName : QString());
        switches.insert(QStringLiteral("updated_at"), isoOf(QDateTime::currentDateTimeUtc()));
        holder.switches.insert(storeId, switches);
        return Reply::json(settingsDocument(*self, storeId));
    });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/zns/usage"), [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseZnsAccess(*self, request, false))
            return *refused;
        static const QRegularExpression monthKey(QStringLiteral("^(\\d{4})-(\\d{2})$"));
        const QString key = request.queryValue(QStringLiteral("month"));
        const QRegularExpressionMatch match = monthKey.match(key);
        const QDate first = match.hasMatch() ? QDate(match.captured(1).toInt(), match.captured(2).toInt(), 1) : QDate();
        if (!first.isValid())
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Tháng phải viết dạng YYYY-MM."),
                                   QStringLiteral("month must be YYYY-MM")});
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(storeZone).date();
        const int back = (today.year() - first.year()) * 12 + today.month() - first.month();
        return Reply::json(usageMonth(first, back < 0 ? 99 : back));
    });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/zns/wallet"), [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refuseZnsAccess(*self, request, false))
            return *refused;
        return Reply::json(walletDocument(holderOf(*self)));
    });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/zns/wallet/topups"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseZnsAccess(*self, request, true))
                     return *refused;
                 ZnsSampleHolder &holder = holderOf(*self);
                 if (!holder.topUpOpen)
                     return Reply::refusal(409, QStringLiteral("TOPUP_CLOSED"),
                                           {QStringLiteral("Nạp tiền trực tuyến đang tạm đóng."),
                                            QStringLiteral("Online top-up is closed")});
                 const QJsonValue amount = request.jsonObject().value(QStringLiteral("amount"));
                 const QJsonArray offered = walletDocument(holder).value(QStringLiteral("topup_amounts")).toArray();
                 if (!amount.isDouble() || !offered.contains(QJsonValue(amount.toDouble())))
                     return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                           {QStringLiteral("Không có mức nạp này."),
                                            QStringLiteral("amount is not offered")});
                 const QString id = QStringLiteral("topup-%1").arg(holder.nextTopUp++);
                 const QString content = QStringLiteral("QUOVEN NAP %1").arg(id.toUpper().remove(u'-'));
                 const qint64 value = qint64(amount.toDouble());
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
                     {QStringLiteral("expires_at"), isoOf(self->now().addSecs(15 * 60))},
                 };
                 holder.topUps.append(topUp);
                 return Reply::json(topUp, 201);
             });
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/zns/wallet/topups/{topUpId}"),
             [self](const RecordedRequest &request) {
                 if (const std::optional<Reply> refused = refuseZnsAccess(*self, request, false))
                     return *refused;
                 const QJsonObject *topUp = findTopUp(holderOf(*self), request.param(QStringLiteral("topUpId")));
                 if (!topUp)
                     return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                           {QStringLiteral("Không có lần nạp tiền này."),
                                            QStringLiteral("No such top-up")});
                 return Reply::json(*topUp);
             });
}

void installZnsControlSwitches(StandInServer &control, SampleStore &store)
{
    SampleStore *self = &store;
    control.on(QStringLiteral("POST"), QStringLiteral("/control/zns-topup/{status}"), [self](const RecordedRequest &request) {
        const QString status = request.param(QStringLiteral("status")).toUpper();
        if (status != u"PAID" && status != u"EXPIRED" && status != u"CANCELLED")
            return Reply::refusal(400, QStringLiteral("UNKNOWN_STATUS"),
                                  {QStringLiteral("Trạng thái không hợp lệ."), QStringLiteral("Unknown status")});
        return settleLatestZnsTopUp(*self, status) ? Reply::json(QJsonObject{{QStringLiteral("status"), status}})
                                                   : Reply::refusal(409, QStringLiteral("NO_OPEN_TOPUP"),
                                                                    {QStringLiteral("Không có lần nạp tiền nào đang chờ."),
                                                                     QStringLiteral("There is no top-up waiting.")});
    });
    control.on(QStringLiteral("POST"), QStringLiteral("/control/zns-topup-open/{mode}"), [self](const RecordedRequest &request) {
        const QString mode = request.param(QStringLiteral("mode"));
        if (mode != u"on" && mode != u"off")
            return Reply::refusal(400, QStringLiteral("UNKNOWN_MODE"),
                                  {QStringLiteral("Chế độ không hợp lệ."), QStringLiteral("Unknown mode")});
        setZnsTopUpOpen(*self, mode == u"on");
        return Reply::json(QJsonObject{{QStringLiteral("topup_available"), mode == u"on"}});
    });
}

}  // namespace quoven::standin
