/*
 * Sends the support requests and turns their JSON replies into records. The methods share one HTTP
 * client, take their path from the helpers here where a store is involved, await the reply and
 * pass its JSON to a parser. Where a single record is expected, a reply that is not an object is
 * refused before parsing.
 */
#include "support/SupportRepository.h"

#include "core/session/SignedInUser.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"

#include <QJsonObject>

namespace quoven {

const Provider<std::shared_ptr<SupportRepository>> supportRepositoryProvider(
    "supportRepository", [](Ref &ref) { return std::make_shared<SupportRepository>(ref.read(apiClientProvider)); },
    ProviderLifetime::keepAlive);

SupportRepository::SupportRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<SupportContact> SupportRepository::fetchContact()
{
    // The local copy lives in the coroutine's frame and keeps the client alive until the reply
    // arrives, even if the repository is destroyed meanwhile. The other methods do the same and do
    // not touch the member after suspending.
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(QStringLiteral("/support/contact"));
    if (!reply.json.isObject())
        throw RecordParseFailure("support contact: reply is not an object");
    co_return SupportContact::fromJson(reply.object());
}

QString supportSummaryPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"support"});
}

QString supportMessagesPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"support", u"messages"});
}

QString supportSessionsPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"support", u"sessions"});
}

QString supportReadPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"support", u"read"});
}

// The texts are taken by value because a coroutine keeps its parameters in its frame; references
// to a caller's temporaries could dangle after the first suspension.
QCoro::Task<QList<SupportMessage>> SupportRepository::fetchSupportMessages(QString storeId, QString session,
                                                                            QString before)
{
    const std::shared_ptr<ApiClient> client = m_client;
    QueryItems query;
    // With before "m5" and no session the query holds only before=m5; with both empty the request
    // carries no query items.
    if (!before.isEmpty())
        query.append({QStringLiteral("before"), before});
    if (!session.isEmpty())
        query.append({QStringLiteral("session"), session});
    const ApiReply reply = co_await client->get(supportMessagesPath(storeId), query);
    co_return supportMessagesFromReply(reply.json);
}

QCoro::Task<QList<SupportSession>> SupportRepository::fetchSupportSessions(QString storeId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(supportSessionsPath(storeId));
    co_return supportSessionsFromReply(reply.json);
}

namespace {

// Owns its client and texts by value, so a started request does not depend on the locals of its
// caller.
QCoro::Task<ApiReply> postReadMarker(std::shared_ptr<ApiClient> client, QString path, QString kind)
{
    RequestOptions options;
    options.query = {{QStringLiteral("kind"), kind}};
    co_return co_await client->post(std::move(path), RequestBody{}, std::move(options));
}

}  // namespace

QCoro::Task<> SupportRepository::markSupportRead(QString storeId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const QString path = supportReadPath(storeId);
    // Both are on their way before either is awaited.
    QCoro::Task<ApiReply> chat = postReadMarker(client, path, QStringLiteral("CHAT"));
    QCoro::Task<ApiReply> notice = postReadMarker(client, path, QStringLiteral("NOTICE"));
    // An exception cannot be rethrown at the first await, because the second request must still be
    // awaited. It is kept here until both have finished.
    std::exception_ptr failure;
    try {
        co_await std::move(chat);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        co_await std::move(notice);
    } catch (...) {
        // When both requests fail, the failure of the chat marker is the one reported.
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<SupportMessage> SupportRepository::sendSupportMessage(QString storeId, QString text,
                                                                  QString clientRequestId, QString imageUrl)
{
    const std::shared_ptr<ApiClient> client = m_client;
    // Both keys are sent even when their text is empty; only the request id below is left out when
    // empty.
    QJsonObject body{{QStringLiteral("body"), text}, {QStringLiteral("image_url"), imageUrl}};
    if (!clientRequestId.isEmpty())
        body.insert(QStringLiteral("client_request_id"), clientRequestId);
    RequestBody request;
    request.kind = RequestBody::Kind::json;
    request.json = body;
    const ApiReply reply = co_await client->post(supportMessagesPath(storeId), std::move(request));
    if (!reply.json.isObject())
        throw RecordParseFailure("support message: reply is not an object");
    co_return SupportMessage::fromJson(reply.object());
}

QCoro::Task<SupportSummary> SupportRepository::fetchSupportSummary(QString storeId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(supportSummaryPath(storeId));
    if (!reply.json.isObject())
        throw RecordParseFailure("support summary: reply is not an object");
    co_return SupportSummary::fromJson(reply.object());
}

}  // namespace quoven
