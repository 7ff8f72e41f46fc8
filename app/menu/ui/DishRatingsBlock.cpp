/*
 * Draws the dish ratings card for a date range, with chips that choose the sort. Range and sort
 * together form a key; subscribe() listens to the report for that key and passes its values to
 * m_view, which builds a board from the data. setRange() and setSort() store their values before
 * subscribing, because the key is read from the fields. A row chosen on the board opens that
 * dish's rating feed for the same dates.
 */
#include "menu/ui/DishRatingsBlock.h"

#include "menu/DishRatingRules.h"
#include "menu/ui/DishRatingFeedPanel.h"
#include "menu/ui/DishRatingsBoard.h"
#include "reports/ReportProviders.h"
#include "core/net/HttpFailure.h"
#include "core/state/ProviderContainer.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/AsyncValueView.h"
#include "ui/ChoicePill.h"
#include "ui/Shimmer.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The code is compared with m_sort and, through it, becomes part of the report key; the two texts
// are just the chip's label.
struct DishSortEntry
{
    const char *code;
    const char16_t *vi;
    const char16_t *en;
};

// The chips appear in this order.
const DishSortEntry dishSortEntries[] = {
    {"worst", u"Bị chê nhiều", u"Most criticised"},
    {"best", u"Được khen nhiều", u"Best rated"},
    {"count", u"Nhiều lượt nhất", u"Most rated"},
};

// True only for an HttpFailure that carries a 403 response. A null pointer is turned away first
// because it must not be rethrown, and other exception types fall through to false.
bool dishBlockRefused(const std::exception_ptr &error)
{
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

// The report's faces; a report refused with 403 shows the failure without a
// retry, as asking again cannot help.
class DishRatingsReportView final : public AsyncValueView<DishRatingsReport>
{
public:
    DishRatingsReportView(DataBuilder builder, AsyncViewSettings settings, QString failureText)
        : AsyncValueView<DishRatingsReport>(std::move(builder), std::move(settings))
        , m_failureText(std::move(failureText))
    {
    }

    void setValue(const AsyncValue<DishRatingsReport> &value) override
    {
        // Takes over only a settled refusal with nothing else to show. If a value is present or a
        // load is running, the base view decides, so data already held is not replaced by the
        // refusal panel.
        if (!value.hasValue() && value.hasError() && !value.isLoading && dishBlockRefused(value.error)) {
            presentPanel(QStringLiteral("dish-ratings-tu-choi"), m_failureText);
            return;
        }
        AsyncValueView<DishRatingsReport>::setValue(value);
    }

private:
    QString m_failureText;
};

// Four placeholder rows: a wide bar, a short one and a thin one each.
QWidget *dishRatingsSkeleton()
{
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(14);
    for (int i = 0; i < 4; ++i) {
        auto *row = new QVBoxLayout;
        row->setSpacing(6);
        row->addWidget(new SkeletonBar(std::nullopt, 14));
        row->addWidget(new SkeletonBar(120, 10));
        row->addWidget(new SkeletonBar(std::nullopt, 4, 2));
        column->addLayout(row);
    }
    auto *scope = new ShimmerScope(rows);
    scope->setObjectName(QStringLiteral("dish-ratings-khung-cho"));
    return scope;
}

}  // namespace

DishRatingsBlock::DishRatingsBlock(ProviderContainer &container, QString from, QString to, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
    , m_from(std::move(from))
    , m_to(std::move(to))
{
    setObjectName(QStringLiteral("dish-ratings-card"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(16);
    m_headerLayout = new QVBoxLayout;
    m_headerLayout->setSpacing(10);
    auto *title = new QLabel(pickText(m_texts, QStringLiteral("Đánh giá món"), QStringLiteral("Dish ratings")));
    title->setTextFormat(Qt::PlainText);
    QFont font(appFontFamily);
    font.setPixelSize(15);
    font.setWeight(QFont::Bold);
    title->setFont(font);
    m_title = title;
    m_chipRow = new QWidget;
    m_chipLayout = new QHBoxLayout(m_chipRow);
    m_chipLayout->setContentsMargins(0, 0, 0, 0);
    m_chipLayout->setSpacing(8);
    auto *headerLine = new QHBoxLayout;
    headerLine->addWidget(m_title, 1);
    headerLine->addWidget(m_chipRow);
    // This line has to stay item 0 of m_headerLayout, since placeHeader() fetches it by that
    // index. The card starts in the wide form, with the chips beside the title.
    m_headerLayout->addLayout(headerLine);
    column->addLayout(m_headerLayout);
    rebuildChips();

    AsyncViewSettings settings = loadViewSettings(m_texts);
    const QString failure = pickText(m_texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
    // The exception is ignored on purpose of one wording: each failure reads the same, and the
    // refusal panel gets the same text.
    settings.errorText = [failure](const std::exception_ptr &) -> std::optional<QString> { return failure; };
    settings.loadingPlaceholder = [] { return dishRatingsSkeleton(); };
    QPointer<DishRatingsBlock> self(this);
    // The key is read when retry is pressed, so the report invalidated is the one for the current
    // range and sort, not for those at construction.
    settings.onRetry = [self] {
        if (self)
            self->m_container.invalidate(dishRatingsReportProvider(self->key()));
    };
    m_view = new DishRatingsReportView(
        [this](const DishRatingsReport &report, bool) { return makeBoard(report); }, std::move(settings), failure);
    m_view->setParent(this);
    column->addWidget(m_view);
    // Comes last because subscribe() copies m_view into its guarded pointer; called earlier, it
    // would have no view to deliver to.
    subscribe();
}

// One key serves the subscription, the retry and the repeat check in subscribe(), so all three
// mean the same report.
QString DishRatingsBlock::key() const
{
    return dishRatingsKey(m_from, m_to, m_sort);
}

QList<ChoicePill *> DishRatingsBlock::sortChips() const
{
    QList<ChoicePill *> chips;
    // The pointers are guarded, so a chip that has been destroyed reads as null and is skipped.
    for (const QPointer<ChoicePill> &chip : m_chips) {
        if (chip)
            chips << chip;
    }
    return chips;
}

// Takes both dates at once so that subscribe() runs on the complete new range and not on one new
// date paired with an old one.
void DishRatingsBlock::setRange(const QString &from, const QString &to)
{
    if (from == m_from && to == m_to)
        return;
    m_from = from;
    m_to = to;
    subscribe();
}

void DishRatingsBlock::setSort(const QString &sort)
{
    if (sort == m_sort)
        return;
    m_sort = sort;
    // A chip gets its selected look and its tap handler when it is made, so a new sort needs new
    // chips.
    rebuildChips();
    subscribe();
}

void DishRatingsBlock::rebuildChips()
{
    while (QLayoutItem *item = m_chipLayout->takeAt(0)) {
        // A tap gets here through setSort(), from inside the callback of a chip being removed;
        // deleteLater() lets that callback finish before the chip is destroyed.
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_chips.clear();
    QPointer<DishRatingsBlock> self(this);
    for (const DishSortEntry &entry : dishSortEntries) {
        const QString code = QString::fromLatin1(entry.code);
        const bool selected = code == m_sort;
        std::function<void()> tap;
        // The chip of the sort shown does nothing.
        if (!selected) {
            tap = [self, code] {
                if (self)
                    self->setSort(code);
            };
        }
        auto *chip = new ChoicePill(pickText(m_texts, QString::fromUtf16(entry.vi), QString::fromUtf16(entry.en)),
                                    selected, std::move(tap), true);
        chip->setObjectName(QStringLiteral("dish-sort-") + code);
        chip->setProperty("dishSort", code);
        m_chipLayout->addWidget(chip);
        m_chips << chip;
    }
}

void DishRatingsBlock::subscribe()
{
    const QString current = key();
    // Asking for the key already listened to changes nothing, so the current subscription is kept.
    if (current == m_subscribedKey)
        return;
    m_subscribedKey = current;
    // The listener holds a guarded pointer to the view, so a value arriving after the view is gone
    // is dropped.
    QPointer<AsyncValueView<DishRatingsReport>> view(m_view);
    m_subscription = m_container.listen(
        dishRatingsReportProvider(current),
        [view](const AsyncValue<DishRatingsReport> &value) {
            if (view)
                view->setValue(value);
        },
        true);
}

QWidget *DishRatingsBlock::makeBoard(const DishRatingsReport &report)
{
    ProviderContainer *c = &m_container;
    QPointer<DishRatingsBlock> self(this);
    // The dates are copied when the board is built, so its rows open feeds for the range the board
    // was made with, even if setRange() runs before the tap.
    const QString from = m_from;
    const QString to = m_to;
    return new DishRatingsBoard(report, m_texts, [self, c, from, to](const DishRatingRow &row) {
        if (self)
            openDishRatingFeed(self, *c, row, from, to);
    });
}

void DishRatingsBlock::placeHeader()
{
    // Narrow: the chips move under the title.
    const bool wrap = width() < 600;
    // Resizing without crossing the limit leaves the layouts alone.
    if (wrap == m_wrapped)
        return;
    m_wrapped = wrap;
    // The cast relies on the constructor having put the title line in first. Wrapped chips are
    // appended after it, so index 0 holds in both forms.
    auto *line = static_cast<QHBoxLayout *>(m_headerLayout->itemAt(0)->layout());
    if (wrap) {
        line->removeWidget(m_chipRow);
        m_headerLayout->addWidget(m_chipRow, 0, Qt::AlignLeft);
    } else {
        // removeWidget() takes the row out of the layout without destroying it, so the same chips
        // go back to the end of the title line.
        m_headerLayout->removeWidget(m_chipRow);
        line->addWidget(m_chipRow);
    }
}

void DishRatingsBlock::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // width() already gives the new size inside a resize event, so the header is placed for the
    // width about to be shown.
    placeHeader();
}

void DishRatingsBlock::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::border, 1.5));
    p.setBrush(palette::white);
    // The 0.75 inset is half the pen width and keeps the whole border inside the card.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 20, 20);
}

}  // namespace quoven
