/*
 * Shows one dish's ratings in a dialog, a page at a time. openDishRatingFeed() wraps a
 * DishRatingFeedPanel in the dialog; the panel owns the feed list, asks it for the first page and
 * draws again from its state whenever it signals a change. Drawing adds cards for the new ratings
 * and rebuilds the tail below them, whose buttons ask the same list for more. The summary at the
 * top comes from the given row and stays as it was when the dialog opened.
 */
#include "menu/ui/DishRatingFeedPanel.h"

#include "menu/DishRatingFeedList.h"
#include "menu/DishRatingRules.h"
#include "menu/ui/RatingDistributionBar.h"
#include "core/net/HttpFailure.h"
#include "core/state/ProviderContainer.h"
#include "core/time/StoreClock.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/ProgressRing.h"
#include "ui/ScoreStars.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

QLabel *dishFeedLabel(const QString &text, double px, int weight, const QColor &colour)
{
    auto *label = new QLabel(text);
    // QLabel's default AutoText would format text that looks like HTML; a customer's comment has
    // to appear exactly as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font(appFontFamily);
    // The pixel size is a whole number, so a fraction is dropped: 12.5 becomes 12.
    font.setPixelSize(int(px));
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

// A floor in pixels, applied in both sizeHint() and heightForWidth(), since a layout may ask
// either one for the panel's height.
constexpr int dishFeedReadingHeight = 420;

// Decides whether a failure gets a retry button. An exception_ptr can be examined only by throwing
// it again, so the type is sorted out by the catch clauses; anything but an HttpFailure ends as
// false.
bool dishFeedRefused(const std::exception_ptr &error)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so "no error" has to leave here.
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure &failure) {
        return failure.hasResponse() && failure.status == 403;
    } catch (...) {
    }
    return false;
}

}  // namespace

// Parts the rating lacks are left out instead of leaving a gap: with no time, tags, comment or
// cooks, the card is just the row of stars.
RatingFeedItem::RatingFeedItem(const DishRating &rating, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dish-feed-") + rating.id);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->addWidget(new ScoreStars(int(rating.score), 14));
    top->addStretch(1);
    if (rating.createdAt) {
        QLabel *time = dishFeedLabel(formatStoreTime(*rating.createdAt, QStringLiteral("dd/MM HH:mm")), 11, 400,
                                     palette::muted);
        time->setObjectName(QStringLiteral("dish-feed-time-") + rating.id);
        // dishFeedLabel() turns wrapping on, which could break the time at the space between date
        // and hour; here it stays on one line.
        time->setWordWrap(false);
        top->addWidget(time);
    }
    column->addLayout(top);
    if (!rating.tags.isEmpty()) {
        auto *chips = new QWidget;
        // Chips wrap by rows of a few; a rating rarely carries more than three.
        auto *rows = new QVBoxLayout(chips);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(4);
        QHBoxLayout *line = nullptr;
        for (int i = 0; i < rating.tags.size(); ++i) {
            // Starts a new row at every third chip. With four tags, index 0 opens a row, index 2
            // closes it with a stretch, and index 3 opens the second row and, being last, closes
            // it too. Index 0 always opens a row, so line is set before its first use.
            if (i % 3 == 0) {
                line = new QHBoxLayout;
                line->setSpacing(6);
                rows->addLayout(line);
            }
            const QString &code = rating.tags.at(i);
            line->addWidget(new StatusChip(dishReasonLabel(texts, code), dishReasonTone(code), std::nullopt, true));
            if (i % 3 == 2 || i == rating.tags.size() - 1)
                line->addStretch(1);
        }
        column->addWidget(chips);
    }
    if (!rating.comment.isEmpty()) {
        QLabel *comment = dishFeedLabel(rating.comment, 13, 700, palette::ink);
        comment->setObjectName(QStringLiteral("dish-feed-comment-") + rating.id);
        column->addWidget(comment);
    }
    // Both a missing list and an empty one drop the line; otherwise the prefix would stand with no
    // names after it.
    if (rating.staffNames && !rating.staffNames->isEmpty()) {
        QLabel *cooks = dishFeedLabel(pickText(texts, QStringLiteral("Bếp làm: "), QStringLiteral("Cooked by: ")) +
                                          rating.staffNames->join(QStringLiteral(", ")),
                                      12, 400, palette::muted);
        cooks->setObjectName(QStringLiteral("dish-feed-bep-") + rating.id);
        column->addWidget(cooks);
    }
}

void RatingFeedItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::border, 1.5));
    p.setBrush(palette::white);
    // A stroke is centred on its path, so the rectangle is pulled in by 0.75, half the 1.5 pen;
    // without that the outer half of the border would be cut off at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
}

DishRatingFeedPanel::DishRatingFeedPanel(ProviderContainer &container, const DishRatingRow &row, const QString &from,
                                         const QString &to, QWidget *parent)
    : QWidget(parent)
    , m_texts(appTextsOf(container))
    , m_list(new DishRatingFeedList(container, row, from, to, this))
{
    setObjectName(QStringLiteral("dish-feed-panel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    QLabel *summary = dishFeedLabel(dishRatingCountText(m_texts, row.count) + QStringLiteral(" · ") +
                                        formatAverage(m_texts, row.average) + QStringLiteral("★"),
                                    15, 700, palette::ink);
    summary->setObjectName(QStringLiteral("dish-feed-tong"));
    column->addWidget(summary);
    column->addWidget(new RatingDistributionBar(row.distribution, 10));
    QLabel *counts = dishFeedLabel(dishDistributionText(row.distribution), 12, 400, palette::muted);
    counts->setObjectName(QStringLiteral("dish-feed-dist"));
    column->addWidget(counts);
    // Cards and tail have separate layouts so that render() can empty the tail without disturbing
    // the cards above it.
    m_items = new QVBoxLayout;
    m_items->setSpacing(8);
    column->addLayout(m_items);
    m_tail = new QVBoxLayout;
    m_tail->setSpacing(10);
    column->addLayout(m_tail);
    // Connected after both layouts exist and before loadMore(), so whether the change is signalled
    // during that call or later, render() finds what it needs. The direct render() call draws the
    // list's starting state.
    connect(m_list, &DishRatingFeedList::changed, this, &DishRatingFeedPanel::render);
    render();
    m_list->loadMore();
}

QSize DishRatingFeedPanel::sizeHint() const
{
    const QSize natural = QWidget::sizeHint();
    return {natural.width(), std::max(natural.height(), dishFeedReadingHeight)};
}

int DishRatingFeedPanel::heightForWidth(int width) const
{
    // The base class returns -1 when the layout has no height for width; the maximum turns that
    // into 420, while a natural 600 stays 600.
    return std::max(QWidget::heightForWidth(width), dishFeedReadingHeight);
}

// m_shownRatings carries over between calls: with 20 cards shown and 35 ratings in the state, just
// indexes 20 to 34 get new cards. The tail is rebuilt from nothing each time.
void DishRatingFeedPanel::render()
{
    const DishRatingFeedState &state = m_list->state();
    // Pages only ever add ratings: the cards already shown stay.
    for (; m_shownRatings < state.ratings.size(); ++m_shownRatings)
        m_items->addWidget(new RatingFeedItem(state.ratings.at(m_shownRatings), m_texts));
    // takeAt() hands over the layout item, so it is deleted here. The widget goes through
    // deleteLater() because it may be the very button whose click led to this call.
    while (QLayoutItem *item = m_tail->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The list is a child of the panel; the guarded pointer makes a button callback do nothing
    // once the list is gone.
    QPointer<DishRatingFeedList> list(m_list);
    const auto more = [list] {
        if (list)
            list->loadMore();
    };
    if (state.loading) {
        auto *spinner = new ProgressRing(28, 3, palette::brandTeal);
        spinner->setObjectName(QStringLiteral("dish-feed-loading"));
        m_tail->addWidget(spinner, 0, Qt::AlignHCenter);
    }
    if (state.error) {
        QLabel *error = dishFeedLabel(pickText(m_texts, QStringLiteral("Đã có lỗi xảy ra"),
                                               QStringLiteral("Something went wrong")),
                                      13, 400, palette::errorText);
        error->setObjectName(QStringLiteral("dish-feed-error"));
        error->setAlignment(Qt::AlignCenter);
        m_tail->addWidget(error);
        // A 403 shows the message alone, as the same request would be refused again. Other
        // failures offer a retry, which calls the same loadMore() as the button for the next page.
        if (!dishFeedRefused(state.error)) {
            auto *retry = new SecondaryButton(pickText(m_texts, QStringLiteral("Thử lại"), QStringLiteral("Retry")), more);
            retry->setObjectName(QStringLiteral("dish-feed-retry"));
            m_tail->addWidget(retry, 0, Qt::AlignHCenter);
        }
    }
    // reachedEnd is what tells "no ratings" apart from the state before the first page, whose list
    // is empty too.
    if (!state.loading && !state.error && state.reachedEnd && state.ratings.isEmpty()) {
        QLabel *empty = dishFeedLabel(pickText(m_texts, QStringLiteral("Chưa có lượt đánh giá nào cho món này trong khoảng này."),
                                               QStringLiteral("No ratings for this dish in this period yet.")),
                                      13, 400, palette::muted);
        empty->setObjectName(QStringLiteral("dish-feed-empty"));
        empty->setAlignment(Qt::AlignCenter);
        m_tail->addWidget(empty);
    }
    // Held back during a load and after a failure, where the spinner or the retry button takes its
    // place.
    if (!state.loading && !state.error && !state.reachedEnd) {
        auto *loadMore = new SecondaryButton(pickText(m_texts, QStringLiteral("Tải thêm"), QStringLiteral("Load more")), more);
        loadMore->setObjectName(QStringLiteral("dish-feed-more"));
        m_tail->addWidget(loadMore, 0, Qt::AlignHCenter);
    }
    // The content has changed height, so the surrounding layout is told to ask for the size again.
    updateGeometry();
}

DialogRoute *openDishRatingFeed(QWidget *context, ProviderContainer &container, const DishRatingRow &row,
                                const QString &from, const QString &to)
{
    ProviderContainer *c = &container;
    const AppLocalizations texts = appTextsOf(container);
    AppDialogOptions options;
    options.barrierDismissible = true;
    // The builder captures row, from and to by value, so it does not depend on the caller's
    // references staying alive.
    return openAppDialog(
        context,
        [c, texts, row, from, to](DialogRoute &route) -> QWidget * {
            // The close callback runs after this builder has returned, so it keeps the route's
            // address rather than the local reference.
            DialogRoute *routePtr = &route;
            auto *close = new SecondaryButton(pickText(texts, QStringLiteral("Đóng"), QStringLiteral("Close")),
                                              [routePtr] { routePtr->dismiss(); });
            close->setObjectName(QStringLiteral("dish-feed-dong"));
            AppDialog::Settings settings;
            // A removed dish's ratings share their name with a dish on the
            // menu now: the title says whose they are.
            settings.title = row.menuItemId ? row.itemName
                                            : row.itemName + pickText(texts, QStringLiteral(" · Đã xoá khỏi thực đơn"),
                                                                      QStringLiteral(" · Removed from the menu"));
            settings.content = new DishRatingFeedPanel(*c, row, from, to);
            settings.actions = {close};
            settings.maxWidth = 560;
            settings.fit = AppDialogFit::auto_;
            auto *dialog = new AppDialog(settings);
            // Caps a long dish name at two lines: a line spacing of 20 gives 20 * 2 + 2 = 42
            // pixels.
            if (QLabel *title = dialog->titleLabel())
                title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
            dialog->setObjectName(QStringLiteral("dish-feed-dialog"));
            return dialog;
        },
        options);
}

}  // namespace quoven
