#include "support/MarketingRepository.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"
#include "core/state/StaysLoading.h"

#include <QJsonArray>

namespace quoven {

const Provider<std::shared_ptr<MarketingRepository>> marketingRepositoryProvider(
    "marketingRepository",
    [](Ref &ref) { return std::make_shared<MarketingRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

const AsyncProvider<QList<MarketingEvent>> marketingEventsProvider(
    "marketingEvents", [](Ref &ref) -> QCoro::Task<QList<MarketingEvent>> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_return co_await staysLoading<QList<MarketingEvent>>(ref);
        const std::shared_ptr<MarketingRepository> repository = ref.read(marketingRepositoryProvider);
        co_return co_await repository->fetchMarketingEvents(storeId);
    });

namespace {
const AppResetListEntry marketingEventsResetEntry{&marketingEventsProvider};

// Built outside the coroutines: GCC 12 cannot keep an initializer list of
// string literals in a coroutine frame.
QString marketingEventActionPath(const QString &storeId, const QString &eventId, QStringView action)
{
    return apiPath({u"stores", storeId, u"events", eventId, action});
}
QJsonObject marketingCreateBody(QJsonObject body, const QString &clientRequestId)
{
    body.insert(QStringLiteral("client_request_id"), clientRequestId);
    return body;
}
QJsonObject marketingStatusBody(const QString &status)
{
    return QJsonObject{{QStringLiteral("status"), status}};
}
}  // namespace

QString marketingEventsPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"events"});
}

QString marketingEventPath(const QString &storeId, const QString &eventId)
{
    return apiPath({u"stores", storeId, u"events", eventId});
}

MarketingRepository::MarketingRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<QList<MarketingEvent>> MarketingRepository::fetchMarketingEvents(QString storeId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(marketingEventsPath(storeId));
    if (!reply.json.isObject())
        throw marketingReadFailure("marketing events: reply is not an object");
    const QJsonValue list = reply.object().value(QLatin1StringView("events"));
    QList<MarketingEvent> events;
    if (list.isUndefined() || list.isNull())
        co_return events;
    if (!list.isArray())
        throw marketingReadFailure(QStringLiteral("marketing events: \"events\" is not a list"));
    for (const QJsonValue &element : list.toArray()) {
        if (!element.isObject())
            throw marketingReadFailure("marketing events: an element is not an object");
        events.append(marketingEventFromJson(element.toObject()));
    }
    co_return events;
}

QCoro::Task<> MarketingRepository::createMarketingEvent(QString storeId, QJsonObject body, QString clientRequestId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->post(marketingEventsPath(storeId), marketingCreateBody(std::move(body), clientRequestId));
}

QCoro::Task<> MarketingRepository::updateMarketingEvent(QString storeId, QString eventId, QJsonObject body)
{
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->patch(marketingEventPath(storeId, eventId), body);
}

QCoro::Task<> MarketingRepository::deleteMarketingEvent(QString storeId, QString eventId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->del(marketingEventPath(storeId, eventId));
}

QCoro::Task<> MarketingRepository::duplicateMarketingEvent(QString storeId, QString eventId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->post(marketingEventActionPath(storeId, eventId, QStringView(u"duplicate")));
}

QString marketingSignaturePath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"signature"});
}

QCoro::Task<QJsonObject> MarketingRepository::fetchSignatureSettings(QString storeId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(marketingSignaturePath(storeId));
    if (!reply.json.isObject())
        throw marketingReadFailure("signature settings: reply is not an object");
    co_return reply.object();
}

QCoro::Task<> MarketingRepository::saveSignatureSettings(QString storeId, QJsonObject body)
{
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->put(marketingSignaturePath(storeId), body);
}

QCoro::Task<> MarketingRepository::setMarketingEventStatus(QString storeId, QString eventId, QString status)
{
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->patch(marketingEventActionPath(storeId, eventId, QStringView(u"status")),
                           marketingStatusBody(status));
}

}  // namespace quoven
