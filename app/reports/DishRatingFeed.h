#pragma once

#include "reports/DishRatings.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

namespace quoven {

class ReportListsRepository;

// One page of a dish's ratings: GET the feed path with, in this order,
// "menu_item_id" (when given) or else "item_name" (when given), "from",
// "to", "limit" 50 and "before" (when a cursor is given). Failures raise.
QCoro::Task<DishRatingFeedPage> fetchDishRatingFeed(std::shared_ptr<ReportListsRepository> repository, QString storeId,
                                                    std::optional<QString> cursor, QString from,
                                                    std::optional<QString> itemName,
                                                    std::optional<QString> menuItemId, QString to);

}  // namespace quoven
