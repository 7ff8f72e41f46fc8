/*
 * Sends the menu's requests and turns replies into rows, records or an id. Reads go through
 * fetchReply, which insists on a JSON object; from there fetchRows takes out one array, while the
 * recipe reads keep the reply's text as well. Writes go through small helper coroutines that are
 * given the client, path and body by value, so a write under way does not depend on the
 * repository. Except for the new item's id, what a write's reply contains is dropped, so changed
 * lists have to be fetched again.
 */
#include "menu/MenuRepository.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/net/ApiPath.h"
#include "core/net/RequestOptions.h"
#include "core/session/SignedInUser.h"

#include <QJsonObject>

namespace quoven {

// The client is watched, so a new client leads to a new repository.
const Provider<std::shared_ptr<MenuRepository>> menuRepositoryProvider(
    "menuRepository", [](Ref &ref) { return std::make_shared<MenuRepository>(ref.watch(apiClientProvider)); },
    ProviderLifetime::keepAlive);

MenuRepository::MenuRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<ApiReply> MenuRepository::fetchReply(QString path) const
{
    // A local copy: the request keeps its client even if this repository is
    // replaced while it runs.
    const std::shared_ptr<ApiClient> client = m_client;
    ApiReply reply = co_await client->get(path);
    // Later steps call reply.object() without a test of their own, so a bare array or an empty
    // reply has to be stopped here.
    if (!reply.json.isObject())
        throw RecordParseFailure(QStringLiteral("menu reply of %1 is not an object").arg(path).toStdString());
    co_return reply;
}

QCoro::Task<QJsonArray> MenuRepository::fetchRows(QString path, QString key) const
{
    QCoro::Task<ApiReply> fetching = fetchReply(path);
    const ApiReply reply = co_await std::move(fetching);
    // An object without the key, or with null under it, gives an empty array and not a failure.
    co_return menuListRows(reply.object(), key);
}

// Gives back the rows as JSON; turning them into records, and the failures that can bring, is left
// to the caller. The same holds for the item and item option group rows below.
QCoro::Task<QJsonArray> MenuRepository::fetchCategoryRows(QString storeId) const
{
    return fetchRows(apiPath({u"stores", storeId, u"menu", u"categories"}), QStringLiteral("categories"));
}

QCoro::Task<QJsonArray> MenuRepository::fetchItemRows(QString storeId) const
{
    return fetchRows(apiPath({u"stores", storeId, u"menu", u"items"}), QStringLiteral("items"));
}

QCoro::Task<QJsonArray> MenuRepository::fetchItemOptionGroupRows(QString itemId) const
{
    return fetchRows(apiPath({u"menu", u"items", itemId, u"options"}), QStringLiteral("option_groups"));
}

namespace {

// Path and body are made outside the coroutines: literal path parts in a
// coroutine frame trip the compiler.
template<class T>
QCoro::Task<QList<T>> parsedMenuRows(QCoro::Task<QJsonArray> rows, QList<T> (*parse)(const QJsonArray &))
{
    // The parser runs once the rows have arrived, so its RecordParseFailure reaches whoever awaits
    // this task.
    co_return parse(co_await std::move(rows));
}

// Recipe replies are read with their text, which tells 18 from 18.0.
template<class T>
QCoro::Task<QList<T>> parsedMenuReply(QCoro::Task<ApiReply> fetching,
                                      QList<T> (*read)(const QJsonObject &, const QByteArray &))
{
    // The object and the text must come from the same reply, because quantities are matched
    // between them by position.
    const ApiReply reply = co_await std::move(fetching);
    co_return read(reply.object(), reply.body);
}

// The parameters are copies on purpose: a coroutine that took references could find them gone once
// it resumes. `post` chooses POST, otherwise PATCH is sent.
QCoro::Task<> sendMenuWrite(std::shared_ptr<ApiClient> client, QString path, QJsonObject body, bool post)
{
    const RequestBody json(body);
    QCoro::Task<ApiReply> sending = post ? client->post(path, json) : client->patch(path, json);
    co_await std::move(sending);
}

QCoro::Task<QString> createdMenuItemId(std::shared_ptr<ApiClient> client, QString path, QJsonObject body)
{
    const ApiReply reply = co_await client->post(path, RequestBody(body));
    // A create reply may lack an id: an empty body, null, {} and {"id": null} all give "", so
    // callers must be ready for an empty id. {"id": "a1"} gives "a1", while an array or {"id": 7}
    // throws. The post has already been answered by then, so such a failure concerns the reply and
    // does not show that the item was not created.
    if (reply.body.trimmed().isEmpty() || reply.json.isUndefined() || reply.json.isNull())
        co_return QString();
    if (!reply.json.isObject())
        throw RecordParseFailure("menu item create reply is not an object");
    const QJsonValue id = reply.object().value(QStringLiteral("id"));
    if (id.isUndefined() || id.isNull())
        co_return QString();
    if (!id.isString())
        throw RecordParseFailure("menu item create reply id is not a text");
    co_return id.toString();
}

// Here the path carries the whole request; `post` chooses POST, otherwise DELETE.
QCoro::Task<> sendBodyless(std::shared_ptr<ApiClient> client, QString path, bool post)
{
    QCoro::Task<ApiReply> sending = post ? client->post(path) : client->del(path);
    co_await std::move(sending);
}

}  // namespace

QString menuItemPath(const QString &itemId)
{
    return apiPath({u"menu", u"items", itemId});
}

// Description and image address come before the name, and all five texts share one type, so
// swapped arguments would compile unnoticed.
QCoro::Task<QString> MenuRepository::createMenuItem(QString storeId, QString categoryId, QString description,
                                                    QString imageUrl, QString name, qint64 price) const
{
    return createdMenuItemId(m_client, apiPath({u"stores", storeId, u"menu", u"items"}),
                             QJsonObject{{QStringLiteral("category_id"), categoryId},
                                         {QStringLiteral("name"), name},
                                         {QStringLiteral("description"), description},
                                         {QStringLiteral("image_url"), imageUrl},
                                         {QStringLiteral("price"), double(price)}});
}

QCoro::Task<> MenuRepository::updateMenuItem(QString itemId, QString categoryId, QString description,
                                             QString imageUrl, QString name, qint64 price) const
{
    // All five keys are sent on every update, so a caller has to pass the unchanged values too; an
    // empty text is sent as "" and not left out.
    return sendMenuWrite(m_client, menuItemPath(itemId),
                         QJsonObject{{QStringLiteral("name"), name},
                                     {QStringLiteral("description"), description},
                                     {QStringLiteral("image_url"), imageUrl},
                                     {QStringLiteral("price"), double(price)},
                                     {QStringLiteral("category_id"), categoryId}},
                         false);
}

QCoro::Task<> MenuRepository::setMenuItemStatus(QString itemId, QString status) const
{
    // The status has its own path and is not among the keys updateMenuItem sends.
    return sendMenuWrite(m_client, menuItemPath(itemId) + QStringLiteral("/status"),
                         QJsonObject{{QStringLiteral("status"), status}}, false);
}

QCoro::Task<> MenuRepository::attachOptionGroup(QString itemId, QString groupId) const
{
    // Attach and detach share one path and differ only in the method: true posts, false deletes.
    return sendBodyless(m_client, apiPath({u"menu", u"items", itemId, u"option-groups", groupId}), true);
}

QCoro::Task<> MenuRepository::detachOptionGroup(QString itemId, QString groupId) const
{
    return sendBodyless(m_client, apiPath({u"menu", u"items", itemId, u"option-groups", groupId}), false);
}

QCoro::Task<QList<OptionGroup>> MenuRepository::fetchOptionGroups(QString storeId) const
{
    return parsedMenuRows(fetchRows(apiPath({u"stores", storeId, u"option-groups"}), QStringLiteral("option_groups")),
                          &parseOptionGroups);
}

QCoro::Task<QList<RecipeOverviewItem>> MenuRepository::fetchRecipesOverview(QString storeId) const
{
    // Starts from fetchReply because fetchRows passes on only the array and loses the text that
    // the quantity marks need. Both other recipe reads do the same.
    return parsedMenuReply(fetchReply(apiPath({u"stores", storeId, u"menu", u"recipes-overview"})),
                           &recipesOverviewFromReply);
}

QCoro::Task<QList<OptionRecipeLine>> MenuRepository::fetchOptionRecipes(QString optionId) const
{
    return parsedMenuReply(fetchReply(apiPath({u"menu", u"options", optionId, u"recipes"})),
                           &optionRecipeLinesFromReply);
}

QCoro::Task<QList<MenuItemRecipeLine>> MenuRepository::fetchItemRecipes(QString itemId) const
{
    return parsedMenuReply(fetchReply(apiPath({u"menu", u"items", itemId, u"recipes"})),
                           &itemRecipeLinesFromReply);
}

QCoro::Task<> MenuRepository::createMenuCategory(QString storeId, QString name, int sortOrder) const
{
    // The final true makes this a POST to the store's categories; the update below sends the same
    // two keys as a PATCH to the single category.
    return sendMenuWrite(m_client, apiPath({u"stores", storeId, u"menu", u"categories"}),
                         QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("sort_order"), sortOrder}}, true);
}

QCoro::Task<> MenuRepository::updateMenuCategory(QString categoryId, QString name, int sortOrder) const
{
    return sendMenuWrite(m_client, apiPath({u"menu", u"categories", categoryId}),
                         QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("sort_order"), sortOrder}}, false);
}

QCoro::Task<> MenuRepository::setMenuCategoryStatus(QString categoryId, QString status) const
{
    return sendMenuWrite(m_client, apiPath({u"menu", u"categories", categoryId, u"status"}),
                         QJsonObject{{QStringLiteral("status"), status}}, false);
}

QCoro::Task<> MenuRepository::reorderMenuCategories(QString storeId, QStringList categoryIds) const
{
    // The order is carried by the array itself: fromStringList keeps the sequence of categoryIds,
    // and no sort numbers are sent.
    return sendMenuWrite(m_client, apiPath({u"stores", storeId, u"menu", u"categories", u"reorder"}),
                         QJsonObject{{QStringLiteral("category_ids"), QJsonArray::fromStringList(categoryIds)}}, false);
}

}  // namespace quoven
