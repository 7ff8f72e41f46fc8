/*
 * Sends the requests around a scheduled store deletion. Reading the state, scheduling and
 * cancelling share one path and differ in the HTTP verb: GET, POST and DELETE. The POST body is
 * assembled separately by storeDeletionBody, and the replies to GET and POST pass through
 * stateOfReply. The e-mailed code, one of the possible proofs, is requested through AuthRepository
 * over the same client.
 */
#include "store/StoreDeletionRepository.h"

#include "auth/AuthRepository.h"
#include "auth/ReauthProof.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/net/RequestOptions.h"
#include "core/session/SignedInUser.h"

namespace quoven {

const Provider<std::shared_ptr<StoreDeletionRepository>> storeDeletionRepositoryProvider(
    "storeDeletionRepository",
    [](Ref &ref) { return std::make_shared<StoreDeletionRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

QString storeDeletionPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"deletion"});
}

QJsonObject storeDeletionBody(const StoreDeletionRequest &request)
{
    QJsonObject body{{QStringLiteral("store_name"), request.storeName},
                     {QStringLiteral("reauth_method"), request.method}};
    // With the method emailOtp, the otp " 123456 " and a password still held by the screen, the
    // body gets "123456" and no password. The password itself isn't trimmed, since blanks may
    // belong to it. A method outside these four adds no evidence.
    if (request.method == reauth::password)
        body.insert(QStringLiteral("password"), request.password);
    else if (request.method == reauth::google || request.method == reauth::apple)
        body.insert(QStringLiteral("id_token"), request.idToken);
    else if (request.method == reauth::emailOtp)
        body.insert(QStringLiteral("otp"), request.otp.trimmed());
    return body;
}

StoreDeletionRepository::StoreDeletionRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

namespace {

// An empty reply is an error here, because {} would parse as pending false and pass for a store
// without a scheduled deletion.
StoreDeletionState stateOfReply(const ApiReply &reply)
{
    if (!reply.json.isObject())
        throw RecordParseFailure("store deletion: reply is not an object");
    return StoreDeletionState::fromJson(reply.object());
}

}  // namespace

QCoro::Task<StoreDeletionState> StoreDeletionRepository::fetchStoreDeletionState(QString storeId)
{
    // Held by the coroutine itself, so the client doesn't depend on the repository living through
    // the wait.
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(storeDeletionPath(storeId));
    co_return stateOfReply(reply);
}

QCoro::Task<StoreDeletionState> StoreDeletionRepository::scheduleStoreDeletion(QString storeId,
                                                                               StoreDeletionRequest request)
{
    const std::shared_ptr<ApiClient> client = m_client;
    RequestOptions options;
    options.extras.insert(extra::business401, true);
    const ApiReply reply = co_await client->post(storeDeletionPath(storeId), RequestBody(storeDeletionBody(request)),
                                                 options);
    co_return stateOfReply(reply);
}

QCoro::Task<> StoreDeletionRepository::cancelStoreDeletion(QString storeId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    // The reply is dropped, so a caller that needs the new state has to fetch it again.
    co_await client->del(storeDeletionPath(storeId));
}

QCoro::Task<int> StoreDeletionRepository::requestReauthCode()
{
    // The sign-in area owns the code request; it is the same one here.
    AuthRepository auth(m_client);
    // Awaited here rather than passed on as a task: auth is a local and must live until its
    // coroutine has finished.
    co_return co_await auth.requestReauthCode();
}

// Takes the shared pointer by value, which keeps the repository in existence until its member
// coroutine is done.
QCoro::Task<StoreDeletionState> fetchStoreDeletionState(std::shared_ptr<StoreDeletionRepository> repository,
                                                        QString storeId)
{
    co_return co_await repository->fetchStoreDeletionState(std::move(storeId));
}

}  // namespace quoven
