#include "menu/DishRatingFeedList.h"

#include "menu/MenuLog.h"
#include "reports/DishRatingFeed.h"
#include "reports/ReportListsRepository.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"

#include <stdexcept>

namespace quoven {

DishRatingFeedList::DishRatingFeedList(ProviderContainer &container, DishRatingRow dish, QString from, QString to,
                                       QObject *parent)
    : QObject(parent)
    , m_container(container)
    , m_dish(std::move(dish))
    , m_from(std::move(from))
    , m_to(std::move(to))
{
}

void DishRatingFeedList::loadMore()
{
    QPointer<DishRatingFeedList> self(this);
    runDetached([self]() -> QCoro::Task<> { co_await loadDishRatingFeed(self); },
                QStringLiteral("[menu] đánh giá món"));
}

void DishRatingFeedList::beginLoad()
{
    m_state.loading = true;
    m_state.error = nullptr;
    Q_EMIT changed();
}

void DishRatingFeedList::applyPage(const DishRatingFeedPage &page)
{
    for (const DishRating &rating : page.ratings) {
        // A dish no longer on the menu is asked for by name: of each page only
        // its own ratings are kept, not those of a dish still on the menu that
        // happens to share the name.
        if (!m_dish.menuItemId && (rating.menuItemId || rating.itemName != m_dish.itemName))
            continue;
        m_state.ratings.append(rating);
    }
    m_state.cursor = page.nextBefore;
    m_state.reachedEnd = !page.nextBefore;
    m_state.loading = false;
    Q_EMIT changed();
}

void DishRatingFeedList::failLoad(std::exception_ptr error)
{
    m_state.error = std::move(error);
    m_state.loading = false;
    Q_EMIT changed();
}

QCoro::Task<> loadDishRatingFeed(QPointer<DishRatingFeedList> list)
{
    if (!list)
        co_return;
    const DishRatingFeedState &state = list->state();
    if (!state.firstLoad) {
        // One page at a time; and past the last page there is nothing to ask
        // for (without a cursor the request would start over from the first
        // page and add it a second time).
        if (state.loading || state.reachedEnd)
            co_return;
        list->beginLoad();
    }
    list->markStarted();
    ProviderContainer &container = list->container();
    const std::shared_ptr<ReportListsRepository> repository = container.read(reportListsRepositoryProvider);
    const QString storeId = container.read(currentStoreIdProvider);
    const DishRatingRow dish = list->dish();
    const std::optional<QString> cursor = list->state().cursor;
    const std::optional<QString> itemName = dish.menuItemId ? std::nullopt : std::optional<QString>(dish.itemName);
    try {
        QCoro::Task<DishRatingFeedPage> request =
            fetchDishRatingFeed(repository, storeId, cursor, list->from(), itemName, dish.menuItemId, list->to());
        const DishRatingFeedPage page = co_await std::move(request);
        if (list)
            list->applyPage(page);
    } catch (const std::logic_error &error) {
        qCCritical(lcMenu).noquote() << "[menu] lỗi lập trình khi tải đánh giá món:" << error.what();
        if (list)
            list->failLoad(std::current_exception());
    } catch (...) {
        if (list)
            list->failLoad(std::current_exception());
    }
}

}  // namespace quoven
