/*
 * Fetches one page of the ratings given to a dish. The query is built first, then the repository
 * performs the request while the coroutine is suspended, and the reply goes to
 * parseDishRatingFeedPage.
 */
#include "reports/DishRatingFeed.h"

#include "reports/ReportListsRepository.h"

namespace quoven {

namespace {

QueryItems dishFeedQuery(const std::optional<QString> &cursor, const QString &from,
                         const std::optional<QString> &itemName, const std::optional<QString> &menuItemId,
                         const QString &to)
{
    QueryItems query;
    // The id wins when both are given, and the name is then not sent. With neither, the query
    // carries no dish filter at all.
    if (menuItemId)
        query.append({QStringLiteral("menu_item_id"), *menuItemId});
    else if (itemName)
        query.append({QStringLiteral("item_name"), *itemName});
    query.append({QStringLiteral("from"), from});
    query.append({QStringLiteral("to"), to});
    query.append({QStringLiteral("limit"), QStringLiteral("50")});
    if (cursor)
        query.append({QStringLiteral("before"), *cursor});
    return query;
}

}  // namespace

// The parameters are taken by value because the coroutine outlives the call that starts it. Its
// own shared_ptr keeps the repository alive across the co_await.
QCoro::Task<DishRatingFeedPage> fetchDishRatingFeed(std::shared_ptr<ReportListsRepository> repository, QString storeId,
                                                    std::optional<QString> cursor, QString from,
                                                    std::optional<QString> itemName,
                                                    std::optional<QString> menuItemId, QString to)
{
    const QueryItems query = dishFeedQuery(cursor, from, itemName, menuItemId, to);
    const QString path = dishRatingFeedPath(storeId);
    const QJsonObject reply = co_await repository->fetchObject(path, query, QStringLiteral("dish rating feed"));
    co_return parseDishRatingFeedPage(reply);
}

}  // namespace quoven
