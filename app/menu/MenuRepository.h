#pragma once

#include "core/net/RequestOptions.h"
#include "core/state/Providers.h"
#include "menu/MenuRecords.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>
#include <memory>
#include <optional>

namespace quoven {

class ApiClient;

// The menu requests over the app's HTTP client (session, retry, token
// refresh and reload-after-write come with it). Reads fail with
// HttpFailure, or RecordParseFailure for a reply of the wrong shape; writes
// fail with HttpFailure and read no reply body.
class MenuRepository
{
public:
    explicit MenuRepository(std::shared_ptr<ApiClient> client);

    // The raw arrays, as the offline menu copy keeps them.
    // GET "/stores/{storeId}/menu/categories", reply key "categories".
    QCoro::Task<QJsonArray> fetchCategoryRows(QString storeId) const;
    // GET "/stores/{storeId}/menu/items", reply key "items".
    QCoro::Task<QJsonArray> fetchItemRows(QString storeId) const;
    // GET "/menu/items/{itemId}/options", reply key "option_groups".
    QCoro::Task<QJsonArray> fetchItemOptionGroupRows(QString itemId) const;

    // GET "/stores/{storeId}/option-groups", reply key "option_groups".
    QCoro::Task<QList<OptionGroup>> fetchOptionGroups(QString storeId) const;
    // GET "/stores/{storeId}/menu/recipes-overview", reply key "rows".
    QCoro::Task<QList<RecipeOverviewItem>> fetchRecipesOverview(QString storeId) const;
    // GET "/menu/options/{optionId}/recipes", reply key "recipes".
    QCoro::Task<QList<OptionRecipeLine>> fetchOptionRecipes(QString optionId) const;
    // GET "/menu/items/{itemId}/recipes", reply key "recipes".
    QCoro::Task<QList<MenuItemRecipeLine>> fetchItemRecipes(QString itemId) const;

    // POST "/stores/{storeId}/menu/categories" {"name", "sort_order"}.
    QCoro::Task<> createMenuCategory(QString storeId, QString name, int sortOrder) const;
    // PATCH "/menu/categories/{categoryId}" {"name", "sort_order"}.
    QCoro::Task<> updateMenuCategory(QString categoryId, QString name, int sortOrder) const;
    // PATCH "/menu/categories/{categoryId}/status" {"status"}.
    QCoro::Task<> setMenuCategoryStatus(QString categoryId, QString status) const;
    // PATCH "/stores/{storeId}/menu/categories/reorder" {"category_ids"}.
    QCoro::Task<> reorderMenuCategories(QString storeId, QStringList categoryIds) const;

    // POST "/stores/{storeId}/menu/items" {"category_id", "name",
    // "description", "image_url", "price"}: the new item's id, "" when the
    // reply has no body or no id; a reply that is not an object, or an id
    // that is not a text, fails.
    QCoro::Task<QString> createMenuItem(QString storeId, QString categoryId, QString description, QString imageUrl,
                                        QString name, qint64 price) const;
    // PATCH menuItemPath(itemId) {"name", "description", "image_url", "price",
    // "category_id"}.
    QCoro::Task<> updateMenuItem(QString itemId, QString categoryId, QString description, QString imageUrl,
                                 QString name, qint64 price) const;
    // PATCH menuItemPath(itemId) + "/status" {"status"}.
    QCoro::Task<> setMenuItemStatus(QString itemId, QString status) const;
    // POST / DELETE "/menu/items/{itemId}/option-groups/{groupId}", no body.
    QCoro::Task<> attachOptionGroup(QString itemId, QString groupId) const;
    QCoro::Task<> detachOptionGroup(QString itemId, QString groupId) const;

    // Option groups and recipes (bodies as sent; ids go through apiPath).
    // PATCH "/stores/{storeId}/option-groups/reorder" {"group_ids"}.
    QCoro::Task<> reorderOptionGroups(QString storeId, QStringList groupIds) const;
    // POST "/stores/{storeId}/option-groups" {"name", "required", "min_select",
    // "max_select", "sort_order" 0}: the new group's id; a reply without a
    // text id fails, since nothing can be added to a group we cannot name.
    QCoro::Task<QString> createOptionGroup(QString storeId, QString name, bool required, int minSelect,
                                           int maxSelect) const;
    // PATCH "/menu/option-groups/{groupId}" {"name", "required", "min_select", "max_select"}.
    QCoro::Task<> updateOptionGroup(QString groupId, QString name, bool required, int minSelect, int maxSelect) const;
    // PATCH "/menu/option-groups/{groupId}/status" {"status"}.
    QCoro::Task<> setOptionGroupStatus(QString groupId, QString status) const;
    QCoro::Task<> deleteOptionGroup(QString groupId) const;
    // POST "/menu/option-groups/{groupId}/options" {"name", "price_delta"}:
    // the new option's id; a reply without a text id fails.
    QCoro::Task<QString> createMenuOption(QString groupId, QString name, double priceDelta) const;
    // PATCH "/menu/options/{optionId}" {"name", "price_delta"}.
    QCoro::Task<> updateMenuOption(QString optionId, QString name, double priceDelta) const;
    QCoro::Task<> deleteMenuOption(QString optionId) const;
    // PATCH "/menu/option-groups/{groupId}/options/reorder" {"option_ids"}.
    QCoro::Task<> reorderMenuOptions(QString groupId, QStringList optionIds) const;
    // POST "/menu/options/{optionId}/recipes" {"inventory_item_id" (not for
    // a percentage), "quantity_required", "consume_mode"}.
    QCoro::Task<> addOptionRecipeLine(QString optionId, QString mode, QJsonValue quantity,
                                      QString inventoryItemId = {}) const;
    QCoro::Task<> removeOptionRecipeLine(QString optionId, QString recipeId) const;
    // POST "/menu/items/{itemId}/recipes" {"inventory_item_id", "quantity_required"}.
    QCoro::Task<> addItemRecipeLine(QString itemId, QString inventoryItemId, QJsonValue quantity) const;

private:
    QCoro::Task<QJsonArray> fetchRows(QString path, QString key) const;
    QCoro::Task<ApiReply> fetchReply(QString path) const;  // an object reply, else RecordParseFailure

    std::shared_ptr<ApiClient> m_client;
};

// The "id" text of an option group or option create reply; none when the
// reply is not an object or has no non-empty text id.
std::optional<QString> optionCreateReplyId(const QJsonValue &reply);

// "/menu/items/{itemId}".
QString menuItemPath(const QString &itemId);

// Made from the app's HTTP client; a new client gives a new repository.
extern const Provider<std::shared_ptr<MenuRepository>> menuRepositoryProvider;

}  // namespace quoven
