/*
 * Sends the Zalo message requests of a store and turns the replies into records. Each request
 * builds its path, awaits the shared ApiClient, passes the reply through znsfields::replyObject
 * and hands the resulting object to the record's fromJson. The label given to replyObject ends up
 * in the failure's message, which tells which reply could not be read.
 */
#include "support/ZnsRepository.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "support/ZnsFields.h"

namespace quoven {

const Provider<std::shared_ptr<ZnsRepository>> znsRepositoryProvider(
    "znsRepository", [](Ref &ref) { return std::make_shared<ZnsRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

namespace {

// Built outside the coroutines: GCC 12 cannot keep a braced list in a
// coroutine frame.
QString znsPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"zns"});
}

QString znsUsagePath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"zns", u"usage"});
}

QString znsWalletPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"zns", u"wallet"});
}

QString znsTopUpsPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"zns", u"wallet", u"topups"});
}

QString znsTopUpPath(const QString &storeId, const QString &topUpId)
{
    return apiPath({u"stores", storeId, u"zns", u"wallet", u"topups", topUpId});
}

QueryItems monthQuery(const QString &monthKey)
{
    QueryItems query;
    query.append({QStringLiteral("month"), monthKey});
    return query;
}

}  // namespace

ZnsRepository::ZnsRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

// The store id is taken by value, as in the other requests: the coroutine frame then owns it, and
// it stays valid after the caller's string is gone.
QCoro::Task<ZnsSettings> ZnsRepository::fetchZnsSettings(QString storeId)
{
    // The local copy keeps the client alive while the request is suspended. Nothing after the
    // co_await touches a member, so the repository itself may be destroyed meanwhile; the other
    // requests do the same.
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(znsPath(storeId));
    co_return ZnsSettings::fromJson(znsfields::replyObject(reply, "zns settings"));
}

QCoro::Task<ZnsSettings> ZnsRepository::putZnsSettings(QString storeId, ZnsSwitch which, bool value)
{
    const std::shared_ptr<ApiClient> client = m_client;
    QJsonObject body;
    // The body names one switch only, so the request says nothing about the other one. The reply
    // is read as the full settings, which the caller gets back in place of its old ones.
    body.insert(znsSwitchKey(which), value);
    const ApiReply reply = co_await client->put(znsPath(storeId), RequestBody(body));
    co_return ZnsSettings::fromJson(znsfields::replyObject(reply, "zns settings"));
}

QCoro::Task<ZnsUsageMonth> ZnsRepository::fetchZnsUsage(QString storeId, QString monthKey)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(znsUsagePath(storeId), monthQuery(monthKey));
    co_return ZnsUsageMonth::fromJson(znsfields::replyObject(reply, "zns usage"));
}

QCoro::Task<ZnsWallet> ZnsRepository::fetchZnsWallet(QString storeId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(znsWalletPath(storeId));
    co_return ZnsWallet::fromJson(znsfields::replyObject(reply, "zns wallet"));
}

QCoro::Task<ZnsTopUp> ZnsRepository::createZnsTopUp(QString storeId, qint64 amount)
{
    const std::shared_ptr<ApiClient> client = m_client;
    QJsonObject body;
    // JSON numbers are doubles here, which hold whole numbers exactly up to 2^53, far above the
    // 9.0e15 that the reader of the reply accepts.
    body.insert(QStringLiteral("amount"), double(amount));
    const ApiReply reply =
        co_await client->post(znsTopUpsPath(storeId), RequestBody(body));
    co_return ZnsTopUp::fromJson(znsfields::replyObject(reply, "zns top-up"));
}

QCoro::Task<ZnsTopUp> ZnsRepository::fetchZnsTopUp(QString storeId, QString topUpId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(znsTopUpPath(storeId, topUpId));
    co_return ZnsTopUp::fromJson(znsfields::replyObject(reply, "zns top-up"));
}

}  // namespace quoven
