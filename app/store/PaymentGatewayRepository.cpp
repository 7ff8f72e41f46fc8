/*
 * Carries the payment gateway requests of one store over the shared HTTP client and turns the
 * replies into values. Each method builds its path from the store id, awaits the client and reads
 * the reply. Four of them pass it through one shape check before the fromJson parsing, while the
 * webhook registration reduces it to yes or no. The state provider at the end ties this to the
 * current store and is listed for the app-wide reset.
 */
#include "store/PaymentGatewayRepository.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"

namespace quoven {

namespace {

// An empty reply reads as {}; anything but an object fails the request.
QJsonObject gatewayReplyObject(const ApiReply &reply, const char *what)
{
    if (reply.json.isObject())
        return reply.json.toObject();
    // Both conditions are needed: a body of plain text has no JSON either, but it isn't empty, so
    // it goes on to the throw, as does an array such as [].
    if (reply.json.isUndefined() && reply.body.trimmed().isEmpty())
        return {};
    throw RecordParseFailure(std::string("payment gateway ") + what + ": reply is not an object");
}

// The provider's lambda uses plain return and is no coroutine, so it needs a function that wraps
// the default state in a task.
QCoro::Task<PaymentGatewayState> defaultGatewayState()
{
    co_return PaymentGatewayState{};
}

}  // namespace

const Provider<std::shared_ptr<PaymentGatewayRepository>> paymentGatewayRepositoryProvider(
    "paymentGatewayRepository",
    [](Ref &ref) { return std::make_shared<PaymentGatewayRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

QString paymentGatewayPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"payment-gateway"});
}

PaymentGatewayRepository::PaymentGatewayRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<PaymentGatewayState> PaymentGatewayRepository::fetchPaymentGatewayState(QString storeId)
{
    // The copy lives in the coroutine frame, so the client outlasts the wait even if the
    // repository is destroyed meanwhile. No member is touched after the co_await.
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(paymentGatewayPath(storeId));
    co_return PaymentGatewayState::fromJson(gatewayReplyObject(reply, "state"));
}

QCoro::Task<PaymentGatewayState> PaymentGatewayRepository::savePaymentGatewayKeys(QString storeId, QString clientId,
                                                                                  QString apiKey, QString checksumKey,
                                                                                  QString method, QString password,
                                                                                  QString idToken)
{
    const std::shared_ptr<ApiClient> client = m_client;
    QJsonObject body{{QStringLiteral("client_id"), clientId},
                     {QStringLiteral("api_key"), apiKey},
                     {QStringLiteral("checksum_key"), checksumKey},
                     {QStringLiteral("reauth_method"), method}};
    // With a password and no idToken the body has five fields: three keys, the method and the
    // password.
    if (!password.isEmpty())
        body.insert(QStringLiteral("password"), password);
    if (!idToken.isEmpty())
        body.insert(QStringLiteral("id_token"), idToken);
    RequestOptions options;
    // Has to be set before the put, because a 401 here is about the proof in the body.
    options.extras.insert(extra::business401, true);
    const ApiReply reply = co_await client->put(paymentGatewayPath(storeId), RequestBody(body), options);
    co_return PaymentGatewayState::fromJson(gatewayReplyObject(reply, "save"));
}

QCoro::Task<PaymentGatewayTestResult> PaymentGatewayRepository::testPaymentGateway(QString storeId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->post(paymentGatewayPath(storeId) + QStringLiteral("/test"));
    co_return PaymentGatewayTestResult::fromJson(gatewayReplyObject(reply, "test"));
}

QCoro::Task<PaymentGatewayState> PaymentGatewayRepository::setPaymentGatewayEnabled(QString storeId, bool on)
{
    const std::shared_ptr<ApiClient> client = m_client;
    // The same wire name that PaymentGatewayState::fromJson reads back as enabled.
    const QJsonObject body{{QStringLiteral("bat"), on}};
    const ApiReply reply = co_await client->patch(paymentGatewayPath(storeId) + QStringLiteral("/enabled"),
                                                  RequestBody(body));
    co_return PaymentGatewayState::fromJson(gatewayReplyObject(reply, "switch"));
}

QCoro::Task<bool> PaymentGatewayRepository::registerPaymentWebhook(QString storeId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->post(paymentGatewayPath(storeId) + QStringLiteral("/webhook"));
    // Compares with a JSON true, so an empty reply, an array, or "ok" given as 1 or "true" yields
    // false instead of an exception.
    co_return reply.json.isObject() && reply.json.toObject().value(QStringLiteral("ok")) == QJsonValue(true);
}

const AsyncProvider<PaymentGatewayState> paymentGatewayStateProvider(
    "paymentGatewayState", [](Ref &ref) -> QCoro::Task<PaymentGatewayState> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        // An empty id would build a path that names no store, so this check comes before the
        // repository is used.
        if (storeId.isEmpty())
            return defaultGatewayState();
        return ref.read(paymentGatewayRepositoryProvider)->fetchPaymentGatewayState(storeId);
    });

namespace {
const AppResetListEntry paymentGatewayResetEntry{&paymentGatewayStateProvider};
}  // namespace

}  // namespace quoven
