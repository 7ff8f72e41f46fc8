/*
 * Reads and changes a store's dining tables and their QR codes through the API client. The
 * provider loads the list for the current store by way of the repository, whose methods each send
 * one request built by the small path and body helpers. The changing methods drop the reply and do
 * not touch the provider, so the loaded list shows a change only after it has been fetched again.
 * Failures of the client pass through to the caller.
 */
#include "orders/TablesRepository.h"

#include "core/net/RecordFields.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"

namespace quoven {

// The client is watched, so a new client gives a new repository rather than one that still holds
// the old client.
const Provider<std::shared_ptr<TablesRepository>> tablesRepositoryProvider(
    "tablesRepository", [](Ref &ref) { return std::make_shared<TablesRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

const AsyncProvider<QList<DiningTable>> diningTablesProvider(
    "diningTables", [](Ref &ref) -> QCoro::Task<QList<DiningTable>> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        // Waits rather than returning an empty list, which would look the same as a store that has
        // no tables.
        if (storeId.isEmpty())
            co_await UntilStoreChosen{ref};
        const std::shared_ptr<TablesRepository> repository = ref.read(tablesRepositoryProvider);
        co_return co_await repository->fetchTables(storeId);
    });

namespace {
const AppResetListEntry diningTablesResetEntry{&diningTablesProvider};
}  // namespace

QString tablesPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"tables"});
}

// The QR paths are addressed by table id alone, without the store id that the other table paths
// carry.
QString tableQrImagePath(const QString &tableId)
{
    return apiPath({u"admin", u"tables", tableId, u"qr", u"image"});
}

namespace {
// Built outside the coroutines: GCC 12 cannot keep an initializer list of
// string literals in a coroutine frame.
QString tableBulkPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"tables", u"bulk"});
}
QString tablePricingPath(const QString &storeId, const QString &tableId)
{
    return apiPath({u"stores", storeId, u"tables", tableId, u"pricing"});
}
QString tableItemPath(const QString &storeId, const QString &tableId)
{
    return apiPath({u"stores", storeId, u"tables", tableId});
}
QString tableQrActionPath(const QString &tableId, QStringView action)
{
    return apiPath({u"admin", u"tables", tableId, u"qr", action});
}
QJsonObject tableAddBody(const QString &tableNumber)
{
    return QJsonObject{{QStringLiteral("table_number"), tableNumber}};
}
// An empty prefix leaves the key out instead of sending "". For 1, 10 and "A" the body is
// {"start": 1, "end": 10, "prefix": "A"}. The bounds go out as given, without a check of their
// order.
QJsonObject tableRangeBody(int start, int end, const QString &prefix)
{
    QJsonObject body{{QStringLiteral("start"), start}, {QStringLiteral("end"), end}};
    if (!prefix.isEmpty())
        body.insert(QStringLiteral("prefix"), prefix);
    return body;
}
// Without hourly pricing the price passed in is ignored: false with 50000 sends "NONE" and 0. The
// amount travels as a double, which is exact for whole numbers up to 2^53.
QJsonObject tablePricingBody(bool hourly, qint64 hourlyPrice)
{
    return QJsonObject{{QStringLiteral("pricing_mode"), hourly ? QStringLiteral("HOURLY") : QStringLiteral("NONE")},
                       {QStringLiteral("hourly_price"), hourly ? double(hourlyPrice) : 0.0}};
}
}  // namespace

TablesRepository::TablesRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<QList<DiningTable>> TablesRepository::fetchTables(QString storeId)
{
    // A coroutine does not keep its object alive, so the client is copied into the frame, where it
    // lasts until the request ends even if the repository goes first. The other methods do the
    // same, and none uses a member after its wait.
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(tablesPath(storeId));
    // An unexpected reply must fail here, or it could pass for a store without tables.
    if (!reply.json.isObject())
        throw RecordParseFailure("table list: reply is not an object");
    QList<DiningTable> tables;
    for (const QJsonObject &element : recordfields::objectList(reply.object(), QLatin1StringView("tables")))
        tables.append(DiningTable::fromJson(element));
    co_return tables;
}

QCoro::Task<> TablesRepository::addTable(QString storeId, QString tableNumber)
{
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->post(tablesPath(storeId), tableAddBody(tableNumber));
}

QCoro::Task<> TablesRepository::addTableRange(QString storeId, int start, int end, QString prefix)
{
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->post(tableBulkPath(storeId), tableRangeBody(start, end, prefix));
}

QCoro::Task<> TablesRepository::setPricing(QString storeId, QString tableId, bool hourly, qint64 hourlyPrice)
{
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->patch(tablePricingPath(storeId, tableId), tablePricingBody(hourly, hourlyPrice));
}

QCoro::Task<> TablesRepository::deleteTable(QString storeId, QString tableId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->del(tableItemPath(storeId, tableId));
}

// The reply is not read; the new picture has to be fetched with downloadTableQrImage.
QCoro::Task<> TablesRepository::regenerateQr(QString tableId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    co_await client->post(tableQrActionPath(tableId, QStringView(u"regenerate")));
}

QCoro::Task<> TablesRepository::setQrEnabled(QString tableId, bool enabled)
{
    const std::shared_ptr<ApiClient> client = m_client;
    // The choice is made by the last path segment, "enable" or "disable", and no body is sent,
    // unlike setRemoteQrEnabled, which puts a flag in the body.
    co_await client->patch(tableQrActionPath(tableId, enabled ? QStringView(u"enable") : QStringView(u"disable")));
}

QCoro::Task<QByteArray> TablesRepository::downloadTableQrImage(QString tableId)
{
    const std::shared_ptr<ApiClient> client = m_client;
    RequestOptions options;
    // Marks this request as one not to be repeated automatically; the other requests here carry no
    // such option.
    options.extras.insert(extra::noAutoRetry, true);
    const ApiReply reply = co_await client->get(tableQrImagePath(tableId), {}, options);
    // The raw bytes are returned as they came, without a check that they form an image.
    co_return reply.body;
}

}  // namespace quoven
