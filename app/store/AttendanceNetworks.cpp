/*
 * Loads a store's attendance networks, turns the JSON reply into records, and sends the requests
 * that add or remove one network. The provider watches the current store id, so its value follows
 * the chosen store, and an empty id is answered locally. The parsing works on plain JSON, apart
 * from the request. Neither removeNetwork nor confirmNetwork touches the provider, so a caller
 * that wants the changed list has to refresh it after the request has finished.
 */
#include "store/AttendanceNetworks.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiPath.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"
#include "core/net/RecordFields.h"
#include "core/time/StoreClock.h"
#include "store/StoreRepository.h"

#include <algorithm>

namespace quoven {

namespace {

AttendanceNetwork attendanceNetworkFromJson(const QJsonObject &json)
{
    using namespace recordfields;
    AttendanceNetwork n;
    n.id = text(json, QLatin1StringView("id"));
    n.ip = text(json, QLatin1StringView("ip"));
    n.label = text(json, QLatin1StringView("label"));
    // The field's own default is the fallback here, so a reply without "source" keeps "owner".
    n.source = text(json, QLatin1StringView("source"), n.source);
    n.seenAt = optionalTime(json, QLatin1StringView("seen_at"));
    // An absent time stays absent; only a time that was sent is moved to the store's clock.
    if (n.seenAt)
        n.seenAt = toStoreTime(*n.seenAt);
    n.usable = flag(json, QLatin1StringView("usable"), true);
    return n;
}

// The shared pointer and the id are taken by value, so the coroutine holds both while the request
// is under way, even if the caller has let go of them.
QCoro::Task<AttendanceNetworkStatus> fetchAttendanceNetworks(std::shared_ptr<StoreRepository> repository,
                                                             QString storeId)
{
    const ApiReply reply = co_await repository->client().get(storeNetworksPath(storeId));
    if (!reply.json.isObject())
        throw RecordParseFailure("store networks: reply is not an object");
    co_return parseAttendanceNetworkStatus(reply.object());
}

// clientIpUsable is true by default, so it has to be turned off here; the other fields already
// start out empty or off.
QCoro::Task<AttendanceNetworkStatus> noStoreNetworks()
{
    AttendanceNetworkStatus empty;
    empty.clientIpUsable = false;
    co_return empty;
}

}  // namespace

AttendanceNetworkStatus parseAttendanceNetworkStatus(const QJsonObject &json)
{
    using namespace recordfields;
    AttendanceNetworkStatus s;
    for (const QJsonObject &element : objectList(json, QLatin1StringView("networks")))
        s.networks.append(attendanceNetworkFromJson(element));
    s.clientIp = text(json, QLatin1StringView("client_ip"));
    s.clientIpUsable = flag(json, QLatin1StringView("client_ip_usable"), true);
    // Stands in for the gate only when the server sends none. Two networks with usable false and
    // true give true; an empty list gives false, so the gate is off.
    const bool anyUsable = std::any_of(s.networks.cbegin(), s.networks.cend(),
                                       [](const AttendanceNetwork &n) { return n.usable; });
    s.gateEffective = flag(json, QLatin1StringView("gate_effective"), anyUsable);
    s.clientIsKnown = optionalFlag(json, QLatin1StringView("client_is_known"));
    return s;
}

QString storeNetworksPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"networks"});
}

bool isClientNetworkKnown(const AttendanceNetworkStatus &status)
{
    if (status.clientIsKnown)
        return *status.clientIsKnown;
    // A matching address on an unusable network does not count: with the caller at an address
    // listed once with usable false, the result is false.
    return std::any_of(status.networks.cbegin(), status.networks.cend(), [&status](const AttendanceNetwork &n) {
        return n.usable && n.ip == status.clientIp;
    });
}

const AsyncProvider<AttendanceNetworkStatus> attendanceNetworksProvider(
    "attendanceNetworks", [](Ref &ref) -> QCoro::Task<AttendanceNetworkStatus> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            return noStoreNetworks();
        return fetchAttendanceNetworks(ref.read(storeRepositoryProvider), storeId);
    });

namespace {
const AppResetListEntry attendanceNetworksResetEntry{&attendanceNetworksProvider};
}  // namespace

namespace {
QString storeNetworkPath(const QString &storeId, const QString &networkId)
{
    return apiPath({u"stores", storeId, u"networks", networkId});
}
}  // namespace

QCoro::Task<> removeNetwork(std::shared_ptr<StoreRepository> repository, QString storeId, QString networkId)
{
    co_await repository->client().del(storeNetworkPath(storeId, networkId));
}

QCoro::Task<> confirmNetwork(std::shared_ptr<StoreRepository> repository, QString storeId, std::optional<QString> ip)
{
    QJsonObject body;
    // Without an address the key is left out altogether, not sent as an empty text.
    if (ip)
        body.insert(QStringLiteral("ip"), *ip);
    body.insert(QStringLiteral("label"), QString());
    co_await repository->client().post(storeNetworksPath(storeId), RequestBody(body));
}

}  // namespace quoven
