#pragma once

#include "reports/DishRatings.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <exception>
#include <optional>

namespace quoven {

class ProviderContainer;

// What one dish's rating feed holds while its dialog is open.
struct DishRatingFeedState
{
    QList<DishRating> ratings;       // every rating kept so far, in page order
    std::optional<QString> cursor;   // "next_before" of the last page
    bool loading = true;             // the first page is asked for at once
    bool firstLoad = true;           // no page request started yet
    bool reachedEnd = false;         // the last page came without a cursor
    std::exception_ptr error;        // the failure of the last request
};

// One dish's ratings in a range, paged from the store's rating feed. Lives
// as long as the dialog that shows it; an answer that comes after it is gone
// changes nothing.
class DishRatingFeedList final : public QObject
{
    Q_OBJECT
public:
    DishRatingFeedList(ProviderContainer &container, DishRatingRow dish, QString from, QString to,
                       QObject *parent = nullptr);

    const DishRatingRow &dish() const { return m_dish; }
    const QString &from() const { return m_from; }
    const QString &to() const { return m_to; }
    const DishRatingFeedState &state() const { return m_state; }
    ProviderContainer &container() const { return m_container; }

    // Starts the next page without waiting for it ("Load more", "Retry",
    // and the first page when the list opens).
    void loadMore();

    // The three changes the loader makes, each followed by changed().
    void beginLoad();
    void applyPage(const DishRatingFeedPage &page);
    void failLoad(std::exception_ptr error);
    void markStarted() { m_state.firstLoad = false; }

Q_SIGNALS:
    void changed();

private:
    ProviderContainer &m_container;
    DishRatingRow m_dish;
    QString m_from;
    QString m_to;
    DishRatingFeedState m_state;
};

// Loads the next page into `list`: at most one request at a time, none once
// the last page has come; a failure keeps the rows and the cursor, so that
// the next call asks for the same page again.
QCoro::Task<> loadDishRatingFeed(QPointer<DishRatingFeedList> list);

}  // namespace quoven
