/*
 * Loads a store's ingredients and posts new ingredients and stock movements. Reads go from path to
 * reply to parsed list, and the provider wraps that for the current store. Writes build a JSON
 * body with a fixed member order, post it and log once the post has succeeded. The write functions
 * do not touch the provider, so refreshing the list is up to their caller. The write names at the
 * end are plain keys by which callers can tell writes under way apart.
 */
#include "menu/InventoryProviders.h"

#include "core/net/OrderedJson.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiPath.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/session/SignedInUser.h"
#include "menu/MenuLog.h"
#include "core/state/StaysLoading.h"
#include "core/net/RecordFields.h"
#include "reports/ReportListsRepository.h"

namespace quoven {

namespace {

using namespace Qt::StringLiterals;

RequestBody jsonText(const QByteArray &text)
{
    return RequestBody::bytes(text, QByteArrayLiteral("application/json"));
}

// All or nothing: parseInventoryItem throws on a bad row, and the items already read are dropped
// with it.
QList<InventoryItem> inventoryItemsFromReply(const ApiReply &reply)
{
    if (!reply.json.isObject())
        throw RecordParseFailure("inventory items: reply is not an object");
    QList<InventoryItem> items;
    for (const QJsonObject &row : recordfields::objectList(reply.object(), "items"_L1))
        items.append(parseInventoryItem(row));
    return items;
}

// The members are listed in the order they are sent, which differs from the parameter order. The
// two quantities are neighbouring doubles, so swapping them at a call would still compile.
QByteArray newIngredientBody(double currentQuantity, double minQuantity, const QString &name, const QString &unit)
{
    return orderedJsonObjectText({{QStringLiteral("name"), name},
                                  {QStringLiteral("unit"), unit},
                                  {QStringLiteral("current_quantity"), currentQuantity},
                                  {QStringLiteral("min_quantity"), minQuantity}});
}

}  // namespace

QString inventoryItemsPath(const QString &storeId)
{
    return apiPath({u"stores", storeId, u"inventory", u"items"});
}

QString inventoryAdjustPath(const QString &itemId)
{
    return apiPath({u"inventory", u"items", itemId, u"adjust"});
}

QCoro::Task<QList<InventoryItem>> fetchInventoryItems(std::shared_ptr<ReportListsRepository> repository,
                                                      QString storeId)
{
    const std::shared_ptr<ApiClient> client = repository->client();
    const QString path = inventoryItemsPath(storeId);
    QCoro::Task<ApiReply> loading = client->get(path);
    const ApiReply reply = co_await std::move(loading);
    co_return inventoryItemsFromReply(reply);
}

const AsyncProvider<QList<InventoryItem>> inventoryItemsProvider(
    "inventoryItems", [](Ref &ref) -> QCoro::Task<QList<InventoryItem>> {
        storeScopedKeepAlive(ref);
        // Watching the id, not just reading it, is what ties the list to the store: a change of
        // store runs this again with the new id.
        const QString storeId = ref.watch(currentStoreIdProvider);
        // Without this check the path would be built with an empty store segment.
        if (storeId.isEmpty())
            return staysLoading<QList<InventoryItem>>(ref);
        return fetchInventoryItems(ref.read(reportListsRepositoryProvider), storeId);
    });

QCoro::Task<> createInventoryItem(std::shared_ptr<ReportListsRepository> repository, QString storeId,
                                  double currentQuantity, double minQuantity, QString name, QString unit)
{
    const std::shared_ptr<ApiClient> client = repository->client();
    const QString path = inventoryItemsPath(storeId);
    // Named before the co_await: GCC 12 destroys temporaries of a co_await
    // expression twice.
    QCoro::Task<ApiReply> sending = client->post(path, jsonText(newIngredientBody(currentQuantity, minQuantity, name, unit)));
    co_await std::move(sending);
    // Reached only after a post that did not throw, so the log line stands for a write the server
    // accepted.
    qCInfo(lcMenu).noquote() << "[menu] nguyên liệu mới đã tạo";
}

// Three of the parameters are strings, and their order is not that of the body, so a mixed-up call
// compiles and sends the values under the wrong names.
QByteArray inventoryAdjustBody(const QString &clientRequestId, const QString &note, double quantity,
                               const QString &type)
{
    QList<QPair<QString, QJsonValue>> members{{QStringLiteral("type"), type},
                                              {QStringLiteral("quantity"), quantity},
                                              {QStringLiteral("note"), note}};
    // An empty id is left out entirely instead of being sent as an empty string, so the body then
    // has three members.
    if (!clientRequestId.isEmpty())
        members.append({QStringLiteral("client_request_id"), clientRequestId});
    return orderedJsonObjectText(members);
}

// Makes no request id of its own. For a repeat to count as the same movement, the caller must keep
// the id and pass it again with the same type, quantity and note.
QCoro::Task<> adjustInventoryItem(std::shared_ptr<ReportListsRepository> repository, QString itemId,
                                  QString clientRequestId, QString note, double quantity, QString type)
{
    const std::shared_ptr<ApiClient> client = repository->client();
    const QString path = inventoryAdjustPath(itemId);
    QCoro::Task<ApiReply> sending = client->post(path, jsonText(inventoryAdjustBody(clientRequestId, note, quantity, type)));
    co_await std::move(sending);
    qCInfo(lcMenu).noquote() << "[menu] điều chỉnh kho đã ghi:" << type;
}

namespace {
// Nothing here refers to this object by name; it exists to put inventoryItemsProvider in the
// app-wide reset list, so it must not be removed as unused.
const AppResetListEntry inventoryLists{&inventoryItemsProvider};
}  // namespace

// The name depends on the item alone, so an import and an export of one item share it, while moves
// of different items do not.
QString stockMoveWriteName(const QString &itemId)
{
    return QStringLiteral("stock.move|") + itemId;
}

QString newIngredientWriteName(const QString &storeId)
{
    // Its own prefix keeps this name distinct from a stock move's, even if a store id and an item
    // id were the same text.
    return QStringLiteral("stock.newItem|") + storeId;
}

}  // namespace quoven
