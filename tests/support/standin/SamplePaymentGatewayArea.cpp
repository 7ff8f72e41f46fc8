/*
 * Plays the server side of a store's payment gateway: reading its state, saving keys, testing
 * them, switching it on or off and registering the webhook. The routes share one state object, a
 * child of the store, which holds a gateway per store id and two switches that tests set to
 * imitate a server lacking key storage or a public webhook address. Each handler first checks the
 * caller, then its own preconditions, and changes the gateway only when they all hold. Keys must
 * be saved before the gateway can be tested or enabled, and it must be enabled before a webhook
 * can be registered.
 */
#include "SamplePaymentGatewayArea.h"

#include "SampleAreas.h"
#include "SampleStore.h"
#include "StandInServer.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QTimeZone>

namespace quoven::standin {

namespace {

// What the server keeps of one store's gateway. The keys themselves stay
// here and are never sent back.
struct SampleGateway
{
    // The one key value that is kept. It also serves as the sign that keys exist and, through its
    // first letters, decides how the test and the webhook registration turn out.
    QString clientId;
    bool enabled = false;
    QString updatedByName;
    QDateTime updatedAt;
    QDateTime webhookLastAt;
    QString webhookLastResult;

    // Being configured is separate from being enabled: a store whose first keys were just saved is
    // configured but still off.
    bool configured() const { return !clientId.isEmpty(); }
};

// Parented to the store, so it is destroyed with it and each store object has its own gateways and
// switches.
class SamplePaymentGatewayState final : public QObject
{
public:
    explicit SamplePaymentGatewayState(SampleStore &store)
        : QObject(&store)
    {
        setObjectName(QStringLiteral("samplePaymentGatewayState"));
    }

    // Creates the entry on first use, so even a read adds one. The result refers into the hash:
    // changes through it are kept, but it should not be held across a call for another store id,
    // since an insert may move the entries.
    SampleGateway &gatewayOf(const QString &storeId)
    {
        auto found = gateways.find(storeId);
        if (found != gateways.end())
            return *found;
        SampleGateway gateway;
        // The times are counted back from the first access, not from when the store was built. The
        // save lies 3 days and 2 hours back, 74 hours in all, so it comes well before the webhook
        // call of one hour ago.
        if (storeId == SampleStore::storeId()) {
            // Keys saved by the owner a few days ago, taking payments, and a
            // gateway call an hour ago.
            const QDateTime now = QDateTime::currentDateTimeUtc();
            gateway.clientId = QStringLiteral("b71c52e0-4f3a-4c1e-9d55-2a6e0c1f48d2");
            gateway.enabled = true;
            // The cast holds because the constructor accepts only a SampleStore as parent. If the
            // owner's account is not found, the name stays empty and the rest is still filled in.
            if (const SampleStore::Account *owner = static_cast<SampleStore *>(parent())->account(SampleStore::ownerEmail()))
                gateway.updatedByName = owner->fullName;
            gateway.updatedAt = now.addDays(-3).addSecs(-2 * 3600);
            gateway.webhookLastAt = now.addSecs(-3600);
            gateway.webhookLastResult = QStringLiteral("OK");
        }
        return *gateways.insert(storeId, gateway);
    }

    QHash<QString, SampleGateway> gateways;
    bool storageOff = false;
    bool webhookBaseMissing = false;
};

// Finds the state by its object name, which must match the one set in the constructor. The class
// has no Q_OBJECT and so shares QObject's meta-object, which leaves the name alone to tell this
// child from others. If none is found, a new one attaches itself to the store and is found from
// then on.
SamplePaymentGatewayState &paymentGatewayStateOf(SampleStore &store)
{
    auto *state = store.findChild<SamplePaymentGatewayState *>(QStringLiteral("samplePaymentGatewayState"),
                                                               Qt::FindDirectChildrenOnly);
    return state ? *state : *new SamplePaymentGatewayState(store);
}

// Shifts the stored UTC time to the fixed offset of 7 hours, so 20:00 UTC on 1 May is written as
// 03:00 on 2 May with +07:00. An invalid time gives empty text.
QString isoTimeOf(const QDateTime &time)
{
    return time.isValid() ? time.toTimeZone(QTimeZone(7 * 3600)).toString(Qt::ISODate) : QString();
}

// Builds the answer that reading, saving and switching share, so a client sees the same shape
// after each. Times and results that were never set go out as null, not as empty text.
QJsonObject sampleGatewayJson(SampleStore &store, const QString &storeId)
{
    SamplePaymentGatewayState &state = paymentGatewayStateOf(store);
    const SampleGateway &gateway = state.gatewayOf(storeId);
    QString webhookUrl;
    // The address is built from the running server on each call, and stays empty when no server is
    // attached or the public address is switched off.
    if (!state.webhookBaseMissing && store.server())
        webhookUrl = store.server()->baseUrl() + QStringLiteral("/payos/webhook/") + storeId;
    // Of the Client ID only the last four characters leave the server: "abcdef" would show as
    // "cdef". An ID of four characters or fewer shows whole.
    QJsonObject json{
        {QStringLiteral("da_cau_hinh"), gateway.configured()},
        {QStringLiteral("bat"), gateway.enabled},
        {QStringLiteral("may_chu_san_sang"), !state.storageOff},
        {QStringLiteral("client_id_duoi4"), gateway.clientId.right(4)},
        {QStringLiteral("cap_nhat_boi_ten"), gateway.updatedByName},
        {QStringLiteral("cap_nhat_luc"), gateway.updatedAt.isValid() ? QJsonValue(isoTimeOf(gateway.updatedAt))
                                                                     : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("webhook_url"), webhookUrl},
        {QStringLiteral("webhook_lan_cuoi"), gateway.webhookLastAt.isValid()
                                                 ? QJsonValue(isoTimeOf(gateway.webhookLastAt))
                                                 : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("webhook_lan_cuoi_ket_qua"), gateway.webhookLastResult.isEmpty()
                                                         ? QJsonValue(QJsonValue::Null)
                                                         : QJsonValue(gateway.webhookLastResult)},
    };
    return json;
}

// Any account of the store reads the gateway; only its owner changes it.
std::optional<Reply> refusePaymentGatewayAccess(const SampleStore &store, const RecordedRequest &request, bool write)
{
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    if (!account)
        return SampleStore::unauthorized();
    // An account of another store is refused even for a read, with the same 403 as a staff member
    // who tries to write. The handlers can therefore use the id from the path as the caller's own
    // store.
    if (request.param(QStringLiteral("id")) != account->storeId || (write && account->role != u"OWNER"))
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"),
                              {QStringLiteral("Chỉ chủ quán mới làm được việc này."),
                               QStringLiteral("Only the store owner may do this")});
    return std::nullopt;
}

// Checks run in the order caller, storage, keys, proof, and nothing is stored until all have
// passed, so a failed save leaves the earlier keys in force.
Reply savePaymentKeys(SampleStore &store, const RecordedRequest &request)
{
    if (const std::optional<Reply> refused = refusePaymentGatewayAccess(store, request, true))
        return *refused;
    SamplePaymentGatewayState &state = paymentGatewayStateOf(store);
    if (state.storageOff)
        return Reply::refusal(503, QStringLiteral("KEY_STORAGE_NOT_READY"),
                              {QStringLiteral("Kho khoá bảo mật đang tắt."),
                               QStringLiteral("Secure key storage is off")});
    const QJsonObject body = request.jsonObject();
    QStringList keys;
    for (const char *name : {"client_id", "api_key", "checksum_key"}) {
        // Trimming means a key of blanks counts as missing, and leading blanks cannot hide the
        // first letters that steer the later answers. The first missing key is the one named in
        // the refusal.
        const QString key = body.value(QLatin1String(name)).toString().trimmed();
        if (key.isEmpty())
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Cần nhập ") + QLatin1String(name),
                                   QLatin1String(name) + QStringLiteral(" is required")});
        keys << key;
    }
    // The same proof check as every re-authenticated request: a refused
    // proof is a 401 with its own code, which must not end the session.
    const std::optional<SampleStore::Account> account = store.accountOf(request);
    // The proof is checked after the keys, so a request with both a missing key and a wrong
    // password gets the 400.
    const QString method = body.value(QStringLiteral("reauth_method")).toString();
    if (method == u"google")
        return Reply::refusal(503, QStringLiteral("REAUTH_PROVIDER_DISABLED"),
                              {QStringLiteral("Cách xác minh này chưa được bật."),
                               QStringLiteral("This verification method is not enabled")});
    if (method != u"password")
        return Reply::refusal(403, QStringLiteral("REAUTH_METHOD_NOT_ALLOWED"),
                              {QStringLiteral("Cách xác minh này không được phép."),
                               QStringLiteral("This verification method is not allowed")});
    // The account can be used without a test because the access check at the top has already
    // turned away a request without one.
    if (!store.passwordMatches(account->email, body.value(QStringLiteral("password")).toString()))
        return Reply::refusal(401, QStringLiteral("REAUTH_WRONG_PASSWORD"),
                              {QStringLiteral("Mật khẩu không đúng."), QStringLiteral("Wrong password")});
    const QString storeId = request.param(QStringLiteral("id"));
    SampleGateway &gateway = state.gatewayOf(storeId);
    // Index 0 is client_id, by the order of the loop above. The other two keys only had to be
    // present and are not stored. Whether the gateway is on does not change, so saving new keys
    // does not interrupt a gateway in use.
    gateway.clientId = keys.at(0);
    gateway.updatedByName = account->fullName;
    gateway.updatedAt = QDateTime::currentDateTimeUtc();
    return Reply::json(sampleGatewayJson(store, storeId));
}

// Changes nothing and works while the gateway is off, so keys can be tried before it is enabled.
// Failed keys are an ordinary answer with ok false and a reason; only a missing right or missing
// keys is a refusal.
Reply testPaymentKeys(SampleStore &store, const RecordedRequest &request)
{
    if (const std::optional<Reply> refused = refusePaymentGatewayAccess(store, request, true))
        return *refused;
    const SampleGateway &gateway = paymentGatewayStateOf(store).gatewayOf(request.param(QStringLiteral("id")));
    if (!gateway.configured())
        return Reply::refusal(409, QStringLiteral("PAYMENT_GATEWAY_NOT_CONFIGURED"),
                              {QStringLiteral("Chưa lưu khoá nào."), QStringLiteral("No keys are stored")});
    if (gateway.clientId.startsWith(u"reject"))
        return Reply::json(QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("ly_do"), QStringLiteral("REJECTED")}});
    if (gateway.clientId.startsWith(u"offline"))
        return Reply::json(QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("ly_do"), QStringLiteral("TIMEOUT")}});
    // A "keeplink" ID still succeeds and differs only in reporting the test link as not cancelled.
    return Reply::json(QJsonObject{{QStringLiteral("ok"), true},
                                   {QStringLiteral("da_huy_link_thu"), !gateway.clientId.startsWith(u"keeplink")},
                                   {QStringLiteral("ten_tai_khoan"), QStringLiteral("CONG TY TNHH QUAN MAU")},
                                   {QStringLiteral("so_tai_khoan"), QStringLiteral("0071000123456")}});
}

Reply switchPaymentGateway(SampleStore &store, const RecordedRequest &request)
{
    if (const std::optional<Reply> refused = refusePaymentGatewayAccess(store, request, true))
        return *refused;
    const QJsonValue on = request.jsonObject().value(QStringLiteral("bat"));
    // Only a real JSON boolean is accepted: a missing field, the text "true" or the number 1 gets
    // the 400, so a malformed request cannot switch the gateway off by accident.
    if (!on.isBool())
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("bat phải là true hoặc false."),
                               QStringLiteral("bat must be true or false")});
    const QString storeId = request.param(QStringLiteral("id"));
    SampleGateway &gateway = paymentGatewayStateOf(store).gatewayOf(storeId);
    // Applies to switching off as well, so a store without keys gets the 409 for either value.
    if (!gateway.configured())
        return Reply::refusal(409, QStringLiteral("PAYMENT_GATEWAY_NOT_CONFIGURED"),
                              {QStringLiteral("Chưa lưu khoá nào."), QStringLiteral("No keys are stored")});
    gateway.enabled = on.toBool();
    return Reply::json(sampleGatewayJson(store, storeId));
}

// The order of the checks decides which refusal shows when several apply: the server's missing
// address comes before the store's missing keys, then the switch, then the gateway's own answer. A
// refusal leaves the last webhook time and result as they were.
Reply registerWebhook(SampleStore &store, const RecordedRequest &request)
{
    if (const std::optional<Reply> refused = refusePaymentGatewayAccess(store, request, true))
        return *refused;
    SamplePaymentGatewayState &state = paymentGatewayStateOf(store);
    SampleGateway &gateway = state.gatewayOf(request.param(QStringLiteral("id")));
    if (state.webhookBaseMissing)
        return Reply::refusal(503, QStringLiteral("WEBHOOK_BASE_NOT_CONFIGURED"),
                              {QStringLiteral("Chưa có địa chỉ webhook công khai."),
                               QStringLiteral("No public webhook address")});
    if (!gateway.configured())
        return Reply::refusal(409, QStringLiteral("PAYMENT_GATEWAY_NOT_CONFIGURED"),
                              {QStringLiteral("Chưa lưu khoá nào."), QStringLiteral("No keys are stored")});
    if (!gateway.enabled)
        return Reply::refusal(409, QStringLiteral("PAYMENT_GATEWAY_DISABLED"),
                              {QStringLiteral("Cổng thanh toán đang tắt."), QStringLiteral("The gateway is off")});
    if (gateway.clientId.startsWith(u"reject"))
        return Reply::refusal(502, QStringLiteral("PAYOS_WEBHOOK_REJECTED"),
                              {QStringLiteral("Cổng thanh toán từ chối."), QStringLiteral("The gateway refused")});
    if (gateway.clientId.startsWith(u"offline"))
        return Reply::refusal(504, QStringLiteral("PAYOS_UNREACHABLE"),
                              {QStringLiteral("Cổng thanh toán không trả lời."),
                               QStringLiteral("The gateway did not answer")});
    // The gateway's confirming call arrives at once.
    gateway.webhookLastAt = QDateTime::currentDateTimeUtc();
    // Time and result are set together, so the next read of the gateway shows this call as its
    // latest.
    gateway.webhookLastResult = QStringLiteral("OK");
    return Reply::json(QJsonObject{{QStringLiteral("ok"), true}});
}

}  // namespace

// The flag belongs to the whole server, not to one store, and can be flipped between requests
// because the handlers read it each time.
void setSamplePaymentKeyStorageOff(SampleStore &store, bool off)
{
    paymentGatewayStateOf(store).storageOff = off;
}

// Changes only what is reported and whether a registration is accepted; keys, switch and earlier
// webhook results remain.
void setSamplePaymentWebhookBaseMissing(SampleStore &store, bool missing)
{
    paymentGatewayStateOf(store).webhookBaseMissing = missing;
}

void installPaymentGatewayArea(SampleStore &store)
{
    SampleStore *self = &store;
    // Creates the state at once; later lookups by the handlers and the two setters find this same
    // object.
    paymentGatewayStateOf(store);
    const QString base = QStringLiteral("/stores/{id}/payment-gateway");
    // The one route that passes false for write, which opens it to any role of the store.
    store.on(QStringLiteral("GET"), base, [self](const RecordedRequest &request) {
        if (const std::optional<Reply> refused = refusePaymentGatewayAccess(*self, request, false))
            return *refused;
        return Reply::json(sampleGatewayJson(*self, request.param(QStringLiteral("id"))));
    });
    store.on(QStringLiteral("PUT"), base, [self](const RecordedRequest &request) { return savePaymentKeys(*self, request); });
    store.on(QStringLiteral("POST"), base + QStringLiteral("/test"),
             [self](const RecordedRequest &request) { return testPaymentKeys(*self, request); });
    store.on(QStringLiteral("PATCH"), base + QStringLiteral("/enabled"),
             [self](const RecordedRequest &request) { return switchPaymentGateway(*self, request); });
    store.on(QStringLiteral("POST"), base + QStringLiteral("/webhook"),
             [self](const RecordedRequest &request) { return registerWebhook(*self, request); });
}

}  // namespace quoven::standin
