#pragma once

#include "reports/DishRatings.h"
#include "core/texts/AppTexts.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace quoven {

class DialogRoute;
class DishRatingFeedList;
class ProviderContainer;

// One customer's rating of a dish: the stars with the time ("dd/MM HH:mm",
// local), the reason chips, the comment and who cooked it.
class RatingFeedItem final : public QWidget
{
    Q_OBJECT
public:
    RatingFeedItem(const DishRating &rating, const AppLocalizations &texts, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The body of a dish's feed dialog: the dish's star summary, then its
// ratings page by page, with "Tải thêm" until the last page and a failure
// that keeps what was loaded. The first page is asked for when it is made.
class DishRatingFeedPanel final : public QWidget
{
    Q_OBJECT
public:
    DishRatingFeedPanel(ProviderContainer &container, const DishRatingRow &row, const QString &from,
                        const QString &to, QWidget *parent = nullptr);

    DishRatingFeedList *list() const { return m_list; }
    // At least a comfortable reading height: the ratings arrive after the
    // dialog has opened, and a dialog sized to the first spinner would show
    // them through a slit.
    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

private:
    void render();

    AppLocalizations m_texts;
    DishRatingFeedList *m_list;
    QVBoxLayout *m_items;
    QVBoxLayout *m_tail;
    int m_shownRatings = 0;
};

// Opens the feed of `row` for the range in a dialog titled with the dish's
// name (closed by "Đóng" or a click outside).
DialogRoute *openDishRatingFeed(QWidget *context, ProviderContainer &container, const DishRatingRow &row,
                                const QString &from, const QString &to);

}  // namespace quoven
