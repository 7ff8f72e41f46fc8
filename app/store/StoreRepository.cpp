/*
 * Sends the reading and saving of a store's settings over the shared HTTP client, both at the path
 * storeSettingsPath builds. A fetch passes the reply through both readers of StoreProfile; a save
 * only forwards its body.
 */
#include "store/StoreRepository.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/session/SignedInUser.h"

namespace quoven {

const Provider<std::shared_ptr<StoreRepository>> storeRepositoryProvider(
    "storeRepository", [](Ref &ref) { return std::make_shared<StoreRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

QString storeSettingsPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"settings"});
}

StoreRepository::StoreRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<StoreProfile> StoreRepository::fetchProfile(QString storeId)
{
    // The local copy keeps the client alive across the await, even if the repository is destroyed
    // while the request runs.
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(storeSettingsPath(storeId));
    if (!reply.json.isObject())
        throw RecordParseFailure("store settings: reply is not an object");
    StoreProfile profile = storeProfileFromJson(reply.object());
    // Taken from the raw body, since the parsed object no longer tells 5.0 from 5.
    profile.decimalNumberKeys = decimalNumberKeysOf(reply.body);
    co_return profile;
}

QCoro::Task<> StoreRepository::patchSettings(QString storeId, RequestBody body)
{
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->patch(storeSettingsPath(storeId), std::move(body));
}

// The repository is taken by value, so the coroutine holds a share of it until the save ends.
QCoro::Task<> saveStoreSettings(std::shared_ptr<StoreRepository> repository, QString storeId, RequestBody body)
{
    co_await repository->patchSettings(std::move(storeId), std::move(body));
}

}  // namespace quoven
