// The option group and recipe writes of MenuRepository, kept apart from the
// category and dish requests.
#include "menu/MenuRepository.h"

#include "core/net/ApiClient.h"
#include "core/net/ApiPath.h"
#include "core/net/OrderedJson.h"
#include "core/session/SignedInUser.h"

#include <QJsonArray>
#include <QJsonObject>

namespace quoven {

namespace {

// Picks the HTTP verb for optionGroupsSend. Deletes carry no body and go through
// optionGroupsDelete instead.
enum class OptionWriteVerb { post, patch };

// Shared path for writes whose reply body is not needed. The parameters are taken by value because
// they must live in the coroutine frame: the calling methods are plain functions that return the
// task at once, so references to their temporaries would dangle after the first suspension.
// Holding the shared pointer also keeps the client alive until the request ends, even if the
// repository is gone by then.
QCoro::Task<> optionGroupsSend(std::shared_ptr<ApiClient> client, QString path, QJsonObject body, OptionWriteVerb verb)
{
    // A named local stays in the frame across the await, so the body outlives the request however
    // the client takes it.
    const RequestBody json(body);
    // The conditional evaluates one branch, so a single request is started.
    QCoro::Task<ApiReply> sending = verb == OptionWriteVerb::post ? client->post(path, json) : client->patch(path, json);
    // The reply is dropped. An exception thrown by the client still reaches whoever awaits this
    // task.
    co_await std::move(sending);
}

// The counterpart of optionGroupsSend without a body, with the same by-value parameters for the
// same lifetime reason.
QCoro::Task<> optionGroupsDelete(std::shared_ptr<ApiClient> client, QString path)
{
    QCoro::Task<ApiReply> sending = client->del(path);
    co_await std::move(sending);
}

// Both create calls read their new id through here, so groups and options accept the same reply
// shape.
std::optional<QString> optionGroupsReplyId(const ApiReply &reply)
{
    return optionCreateReplyId(reply.json);
}

}  // namespace

// Reads the id from a create reply without throwing. An object holding "id": "g1" gives "g1"; an
// array, a numeric id or an empty text gives none, and the caller decides whether that is a
// failure.
std::optional<QString> optionCreateReplyId(const QJsonValue &reply)
{
    if (!reply.isObject())
        return std::nullopt;
    // A missing key yields an undefined value, which then fails the string test below, so it needs
    // no check of its own.
    const QJsonValue id = reply.toObject().value(QStringLiteral("id"));
    if (!id.isString() || id.toString().isEmpty())
        return std::nullopt;
    return id.toString();
}

// The new order is carried by the array itself: the ids are sent in the sequence of groupIds, so
// the caller passes the list already rearranged, for example by movedIds.
QCoro::Task<> MenuRepository::reorderOptionGroups(QString storeId, QStringList groupIds) const
{
    return optionGroupsSend(m_client, apiPath({u"stores", storeId, u"option-groups", u"reorder"}),
                            QJsonObject{{QStringLiteral("group_ids"), QJsonArray::fromStringList(groupIds)}},
                            OptionWriteVerb::patch);
}

// A coroutine of its own rather than a call to optionGroupsSend, because the new group's id must
// be read from the reply. The id returned is what createMenuOption takes as its groupId.
QCoro::Task<QString> MenuRepository::createOptionGroup(QString storeId, QString name, bool required, int minSelect,
                                                       int maxSelect) const
{
    // Copied into the frame before the await; after it no member is touched, so the rest does not
    // depend on the repository still existing.
    std::shared_ptr<ApiClient> client = m_client;
    const QString path = apiPath({u"stores", storeId, u"option-groups"});
    const QJsonObject body{{QStringLiteral("name"), name},
                           {QStringLiteral("required"), required},
                           {QStringLiteral("min_select"), minSelect},
                           {QStringLiteral("max_select"), maxSelect},
                           {QStringLiteral("sort_order"), 0}};
    const ApiReply reply = co_await client->post(path, RequestBody(body));
    // Without the id no option can be added to the group: a failure, not
    // an empty success.
    const std::optional<QString> id = optionGroupsReplyId(reply);
    if (!id || id->isEmpty())
        throw RecordParseFailure("option group create reply has no id");
    co_return *id;
}

// Addresses the group by its own id, without the store. The body leaves out sort_order, so an edit
// says nothing about position. The limits are sent as given; optionGroupRuleProblem is the
// function that compares them.
QCoro::Task<> MenuRepository::updateOptionGroup(QString groupId, QString name, bool required, int minSelect,
                                                int maxSelect) const
{
    return optionGroupsSend(m_client, apiPath({u"menu", u"option-groups", groupId}),
                            QJsonObject{{QStringLiteral("name"), name},
                                        {QStringLiteral("required"), required},
                                        {QStringLiteral("min_select"), minSelect},
                                        {QStringLiteral("max_select"), maxSelect}},
                            OptionWriteVerb::patch);
}

// The status has its own path and body, so a change of status does not resend the name or the
// selection limits.
QCoro::Task<> MenuRepository::setOptionGroupStatus(QString groupId, QString status) const
{
    return optionGroupsSend(m_client, apiPath({u"menu", u"option-groups", groupId, u"status"}),
                            QJsonObject{{QStringLiteral("status"), status}}, OptionWriteVerb::patch);
}

QCoro::Task<> MenuRepository::deleteOptionGroup(QString groupId) const
{
    return optionGroupsDelete(m_client, apiPath({u"menu", u"option-groups", groupId}));
}

// Follows the same steps as createOptionGroup: copy the client, post, then insist on an id. The
// group must exist already, since its id is part of the path.
QCoro::Task<QString> MenuRepository::createMenuOption(QString groupId, QString name, double priceDelta) const
{
    std::shared_ptr<ApiClient> client = m_client;
    const QString path = apiPath({u"menu", u"option-groups", groupId, u"options"});
    const QJsonObject body{{QStringLiteral("name"), name}, {QStringLiteral("price_delta"), priceDelta}};
    const ApiReply reply = co_await client->post(path, RequestBody(body));
    const std::optional<QString> id = optionGroupsReplyId(reply);
    // Throwing here keeps a caller from going on with an option it could not address in later
    // updates, deletes or recipe lines.
    if (!id || id->isEmpty())
        throw RecordParseFailure("option create reply has no id");
    co_return *id;
}

// Name and price difference are sent together, so a caller changing one must pass the current
// value of the other.
QCoro::Task<> MenuRepository::updateMenuOption(QString optionId, QString name, double priceDelta) const
{
    return optionGroupsSend(m_client, apiPath({u"menu", u"options", optionId}),
                            QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("price_delta"), priceDelta}},
                            OptionWriteVerb::patch);
}

QCoro::Task<> MenuRepository::deleteMenuOption(QString optionId) const
{
    return optionGroupsDelete(m_client, apiPath({u"menu", u"options", optionId}));
}

// Works like reorderOptionGroups but within one group, whose id is in the path.
QCoro::Task<> MenuRepository::reorderMenuOptions(QString groupId, QStringList optionIds) const
{
    return optionGroupsSend(m_client, apiPath({u"menu", u"option-groups", groupId, u"options", u"reorder"}),
                            QJsonObject{{QStringLiteral("option_ids"), QJsonArray::fromStringList(optionIds)}},
                            OptionWriteVerb::patch);
}

// Adds one stock line to an option. The quantity is passed through as a JSON value, so a number
// from typedQuantity goes out as it was read.
QCoro::Task<> MenuRepository::addOptionRecipeLine(QString optionId, QString mode, QJsonValue quantity,
                                                  QString inventoryItemId) const
{
    // An ordered body: the item first, as the server documents the line.
    QList<QPair<QString, QJsonValue>> members;
    // In percent mode the line names no stock item, and inventoryItemId is ignored. In other modes
    // the body has three members, starting with the item.
    if (mode != consumeModePercent)
        members.append({QStringLiteral("inventory_item_id"), inventoryItemId});
    members.append({QStringLiteral("quantity_required"), quantity});
    members.append({QStringLiteral("consume_mode"), mode});
    std::shared_ptr<ApiClient> client = m_client;
    const QString path = apiPath({u"menu", u"options", optionId, u"recipes"});
    // QJsonObject keeps its keys sorted, which would put consume_mode first. The text is therefore
    // built from the list and sent as bytes, with the content type given alongside.
    const RequestBody body = RequestBody::bytes(orderedJsonObjectText(members), QByteArrayLiteral("application/json"));
    const ApiReply reply = co_await client->post(path, body);
    Q_UNUSED(reply);
}

QCoro::Task<> MenuRepository::removeOptionRecipeLine(QString optionId, QString recipeId) const
{
    return optionGroupsDelete(m_client, apiPath({u"menu", u"options", optionId, u"recipes", recipeId}));
}

// Item lines have no consume mode. A plain QJsonObject is enough here, as its sorted keys already
// put the item before the quantity.
QCoro::Task<> MenuRepository::addItemRecipeLine(QString itemId, QString inventoryItemId, QJsonValue quantity) const
{
    return optionGroupsSend(m_client, apiPath({u"menu", u"items", itemId, u"recipes"}),
                            QJsonObject{{QStringLiteral("inventory_item_id"), inventoryItemId},
                                        {QStringLiteral("quantity_required"), quantity}},
                            OptionWriteVerb::post);
}

}  // namespace quoven
