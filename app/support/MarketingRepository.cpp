/*
 * Talks to the server about a store's promotions and signature settings, and keeps freshly saved
 * events visible until a newer list holds them. The repository sends requests and reads replies;
 * create and update hand back the saved event when the reply has a readable one.
 * MarketingSavedEvents numbers such events as they are remembered and lays them over a fetched
 * list. The list provider takes the current mark before it asks the server and drops the answers
 * up to that mark once the list arrives. That order matters: a mark taken afterwards could drop an
 * answer the list does not yet contain.
 */
#include "support/MarketingRepository.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/net/JsonBody.h"
#include "core/net/OrderedJson.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"
#include "core/state/StaysLoading.h"
#include "support/MarketingLog.h"

#include <QJsonArray>

namespace quoven {

const Provider<std::shared_ptr<MarketingRepository>> marketingRepositoryProvider(
    "marketingRepository",
    [](Ref &ref) { return std::make_shared<MarketingRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

const NotifierProvider<MarketingSavedEvents> marketingSavedEventsProvider(
    "marketingSavedEvents", [](Ref &) { return std::make_unique<MarketingSavedEvents>(); });

const AsyncProvider<QList<MarketingEvent>> marketingEventsProvider(
    "marketingEvents", [](Ref &ref) -> QCoro::Task<QList<MarketingEvent>> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        // Without a store there is nothing to ask for, and an empty list would wrongly say that
        // the store has no promotions.
        if (storeId.isEmpty())
            co_return co_await staysLoading<QList<MarketingEvent>>(ref);
        const std::shared_ptr<MarketingRepository> repository = ref.read(marketingRepositoryProvider);
        // Taken before the suspension, because the ref may no longer be mounted when the reply
        // comes.
        ProviderContainer *container = &ref.container();
        const quint64 mark = container->notifier(marketingSavedEventsProvider).mark();
        QList<MarketingEvent> events = co_await repository->fetchMarketingEvents(storeId);
        // This list was asked for after the answers up to the mark: it holds
        // them. A load overtaken meanwhile is dropped unseen, so it leaves
        // them shown.
        if (ref.mounted())
            container->notifier(marketingSavedEventsProvider).dropUpTo(mark);
        co_return events;
    });

namespace {
const AppResetListEntry marketingEventsResetEntry{&marketingEventsProvider};

// Built outside the coroutines: GCC 12 cannot keep an initializer list of
// string literals in a coroutine frame.
QString marketingEventActionPath(const QString &storeId, const QString &eventId, QStringView action)
{
    return apiPath({u"stores", storeId, u"events", eventId, action});
}
// The values must already be JSON text, with a string carrying its own quotes. Sending bytes keeps
// the keys in the order the caller gave them.
RequestBody marketingBodyText(const MarketingEventBody &body)
{
    return RequestBody::bytes(orderedJsonObjectFromTexts(body), QByteArrayLiteral("application/json"));
}
// The request id is appended last and turned into JSON text here, unlike the body's values, which
// arrive converted. It comes from the caller, so a repeated attempt can carry the same id.
RequestBody marketingCreateBody(MarketingEventBody body, const QString &clientRequestId)
{
    body.append({QStringLiteral("client_request_id"), compactJsonText(clientRequestId)});
    return marketingBodyText(body);
}
QJsonObject marketingStatusBody(const QString &status)
{
    return QJsonObject{{QStringLiteral("status"), status}};
}

// The saved event of a write's reply. A reply without one, or with one that
// does not read, still means the write went through: the list's reload then
// brings the event.
std::optional<MarketingEvent> answeredMarketingEvent(const ApiReply &reply)
{
    // The reply is checked before object() is called on it. A reply that is not an object ends up
    // like one without an event.
    const QJsonValue event = reply.json.isObject() ? reply.object().value(QLatin1StringView("event")) : QJsonValue();
    if (!event.isObject())
        return std::nullopt;
    // A read failure let out here would reach the caller as a failed write, although the server
    // has already accepted it. It is logged and turned into "no event" instead.
    try {
        return marketingEventFromJson(event.toObject());
    } catch (const std::exception &failure) {
        qCWarning(lcMarketing).noquote() << "[marketing] sự kiện trong câu trả lời không đọc được:" << failure.what();
        return std::nullopt;
    }
}
}  // namespace

void MarketingSavedEvents::remember(const QString &storeId, const MarketingEvent &event)
{
    // A later answer for the same event replaces the earlier one.
    m_saved.removeIf([&](const Saved &saved) { return saved.storeId == storeId && saved.event.id == event.id; });
    // The new number matters for a load in progress. If an event was saved as 3, a load took mark
    // 3 and the event is saved again as 4, the end of that load drops up to 3 and the newer answer
    // stays.
    m_saved.append({storeId, event, ++m_sequence});
    // The state is just a number that grows with each change; the events themselves are in
    // m_saved.
    setState(state() + 1);
}

// Works on its own copy of the list. An event already listed is replaced where it stands, so the
// server's order holds, and one not listed yet goes to the front.
QList<MarketingEvent> MarketingSavedEvents::shownOver(const QString &storeId, QList<MarketingEvent> events) const
{
    QList<MarketingEvent> added;
    for (const Saved &saved : m_saved) {
        if (saved.storeId != storeId)
            continue;
        const auto listed = std::find_if(events.begin(), events.end(),
                                         [&](const MarketingEvent &e) { return e.id == saved.event.id; });
        if (listed != events.end())
            *listed = saved.event;
        else
            added.prepend(saved.event);
    }
    return added + events;
}

void MarketingSavedEvents::dropUpTo(quint64 mark)
{
    // The state moves only when something was removed, so a load with nothing to drop causes no
    // change.
    if (m_saved.removeIf([mark](const Saved &saved) { return saved.sequence <= mark; }) > 0)
        setState(state() + 1);
}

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
    // This copy keeps the client alive while the request is pending, even if the repository is
    // destroyed meanwhile. No member is used after the suspension, and the arguments come by value
    // for the same reason; the other requests follow this pattern.
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(marketingEventsPath(storeId));
    if (!reply.json.isObject())
        throw marketingReadFailure("marketing events: reply is not an object");
    const QJsonValue list = reply.object().value(QLatin1StringView("events"));
    QList<MarketingEvent> events;
    // A missing or null list means no promotions, whereas any other wrong type is a failure.
    if (list.isUndefined() || list.isNull())
        co_return events;
    if (!list.isArray())
        throw marketingReadFailure(QStringLiteral("marketing events: \"events\" is not a list"));
    // One unreadable element fails the whole load, so a shorter list is not shown as if it were
    // complete.
    for (const QJsonValue &element : list.toArray()) {
        if (!element.isObject())
            throw marketingReadFailure("marketing events: an element is not an object");
        events.append(marketingEventFromJson(element.toObject()));
    }
    co_return events;
}

QCoro::Task<std::optional<MarketingEvent>> MarketingRepository::createMarketingEvent(QString storeId, MarketingEventBody body,
                                                                                    QString clientRequestId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply =
        co_await client->post(marketingEventsPath(storeId), marketingCreateBody(std::move(body), clientRequestId));
    // An empty result does not mean that the create failed, only that the reply held no event that
    // could be read.
    co_return answeredMarketingEvent(reply);
}

QCoro::Task<std::optional<MarketingEvent>> MarketingRepository::updateMarketingEvent(QString storeId, QString eventId,
                                                                                    MarketingEventBody body)
{
    const std::shared_ptr<ApiClient> client = m_client;
    // Sends exactly the keys the caller put in the body; nothing is added as it is for a create.
    const ApiReply reply = co_await client->patch(marketingEventPath(storeId, eventId), marketingBodyText(body));
    co_return answeredMarketingEvent(reply);
}

QCoro::Task<> MarketingRepository::deleteMarketingEvent(QString storeId, QString eventId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->del(marketingEventPath(storeId, eventId));
}

// The reply is not read, so the copy becomes visible only through a new load of the list.
QCoro::Task<> MarketingRepository::duplicateMarketingEvent(QString storeId, QString eventId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->post(marketingEventActionPath(storeId, eventId, QStringView(u"duplicate")));
}

QString marketingSignaturePath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"signature"});
}

// Returns the settings as they came, without checking single fields; only a reply that is not an
// object fails here.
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

// Uses a path of its own and returns no event, so the caller gets nothing to remember and the new
// status has to come from a reload.
QCoro::Task<> MarketingRepository::setMarketingEventStatus(QString storeId, QString eventId, QString status)
{
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->patch(marketingEventActionPath(storeId, eventId, QStringView(u"status")),
                           marketingStatusBody(status));
}

}  // namespace quoven
