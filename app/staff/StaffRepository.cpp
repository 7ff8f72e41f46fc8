/*
 * Loads a store's staff accounts over HTTP and holds them as session state. The accounts provider
 * takes the current store id, waits while there is none, and then asks the repository, which
 * fetches the reply and parses each element. One account that cannot be read fails the whole load.
 */
#include "staff/StaffRepository.h"

#include "core/net/RecordFields.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"

namespace quoven {

const Provider<std::shared_ptr<StaffRepository>> staffRepositoryProvider(
    "staffRepository", [](Ref &ref) { return std::make_shared<StaffRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

const AsyncProvider<QList<StaffAccount>> staffAccountsProvider(
    "staffAccounts", [](Ref &ref) -> QCoro::Task<QList<StaffAccount>> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        // An empty id would build a path that names no store, so the load waits here instead of
        // sending a request.
        if (storeId.isEmpty())
            co_await UntilStoreChosen{ref};
        const std::shared_ptr<StaffRepository> repository = ref.read(staffRepositoryProvider);
        co_return co_await repository->fetchStaffAccounts(storeId);
    });

namespace {
const AppResetListEntry staffAccountsResetEntry{&staffAccountsProvider};
}  // namespace

namespace {
// Paths are built outside the coroutines: GCC 12 cannot keep an
// initializer list of string literals in a coroutine frame.
QString staffListPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"staff"});
}
}  // namespace

StaffRepository::StaffRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<QList<StaffAccount>> StaffRepository::fetchStaffAccounts(QString storeId)
{
    // The local copy keeps the client alive across the await even if the repository is destroyed
    // meanwhile; no member is read after it.
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(staffListPath(storeId));
    if (!reply.json.isObject())
        throw RecordParseFailure("staff list: reply is not an object");
    QList<StaffAccount> accounts;
    for (const QJsonObject &element : recordfields::objectList(reply.object(), QLatin1StringView("staff")))
        accounts.append(StaffAccount::fromJson(element));
    co_return accounts;
}

}  // namespace quoven
