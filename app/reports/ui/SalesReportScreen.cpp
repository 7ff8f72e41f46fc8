/*
 * Shows the sales report for a date range. The screen listens to four providers under a key made
 * from the range and passes each answer to one of two blocks, which build new widgets from it.
 * Retry buttons and the page refresh work the other way: they act on the providers for the range
 * in force at that moment, and the new answers come back through the same listeners. The tiles and
 * the charts each hold a wide flag taken from their own width and rebuild when it flips.
 */
#include "reports/ui/SalesReportScreen.h"

#include "ui/FriendlyAsyncSettings.h"
#include "ui/dates/StoreTime.h"
#include "reports/ReportPaths.h"
#include "reports/ReportProviders.h"
#include "reports/SalesReportRefresh.h"
#include "reports/ui/DashboardTopList.h"
#include "reports/ui/MetricTile.h"
#include "reports/ui/OfflineSalesNote.h"
#include "reports/ui/PaymentMixPanel.h"
#include "reports/ui/ReportWidgets.h"
#include "reports/ui/RevenueCharts.h"
#include "core/net/HttpFailure.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/Format.h"
#include "ui/PageInsets.h"
#include "ui/PageRefresh.h"
#include "ui/ProgressRing.h"
#include "ui/ReportsSectionBar.h"
#include "ui/dates/DateRangeBar.h"
#include "ui/theme/Palette.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace quoven {

namespace {

constexpr int salesWideFrom = 900;
// Loading and error cards are this tall as a whole. In the chart card and the scrolled cards it is
// the height of the body alone, with title and margins on top.
constexpr int salesCardHeight = 260;

// An exception_ptr can be examined only by rethrowing it, so the type is found by catching. A null
// error, another exception type and an HttpFailure without a response all count as not refused.
bool salesRefusedWith403(const std::exception_ptr &error)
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

// A report card: 20 px corners, the bold title, 16 px, then the body.
QWidget *salesReportCard(const QString &title, QWidget *body, const QString &key)
{
    auto *card = new ReportCardBox(20);
    card->setObjectName(key);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(16);
    column->addWidget(makeReportLabel(title, 15, 700, palette::ink));
    column->addWidget(body, 1);
    return card;
}

// "Đã có lỗi xảy ra" with Retry, except for a 403 answer.
QWidget *salesReportErrorCard(const AppLocalizations &texts, const std::exception_ptr &error,
                              const std::function<void()> &retry, const QString &key)
{
    auto *card = new ReportCardBox(20);
    card->setObjectName(key + QStringLiteral("-loi"));
    card->setFixedHeight(salesCardHeight);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(10);
    // Equal stretches above and below keep the text centred in the fixed height, with or without
    // the button.
    column->addStretch(1);
    QLabel *text = makeReportLabel(pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong")),
                                   14, 600, palette::ink, 2);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    // Only a 403 drops the button. Any other failure keeps it, including one that got no response.
    if (!salesRefusedWith403(error)) {
        auto *button = new SecondaryButton(pickText(texts, QStringLiteral("Thử lại"), QStringLiteral("Retry")), retry);
        button->setObjectName(key + QStringLiteral("-thu-lai"));
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return card;
}

QWidget *salesLoadingCard(const QString &key)
{
    auto *card = new ReportCardBox(20);
    card->setObjectName(key + QStringLiteral("-dang-tai"));
    card->setFixedHeight(salesCardHeight);
    auto *column = new QVBoxLayout(card);
    column->addWidget(new ProgressRing(32, 3, palette::brandTeal), 0, Qt::AlignCenter);
    return card;
}

// Puts the content in a frame of fixed height, so a long list scrolls inside its card instead of
// making the card taller. The scroll area takes ownership of the content.
QWidget *salesScrollOf(QWidget *content, int height)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(height);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // setWidget turns background filling on for the content, so this has to come after it for the
    // card's own background to show through.
    content->setAutoFillBackground(false);
    return scroll;
}

// The tiles of one summary: two columns below 900 of width, four from 900.
class SalesSummaryTiles final : public QWidget
{
public:
    SalesSummaryTiles(const DailySalesSummary &summary, AppLocalizations texts)
        : m_summary(summary)
        , m_texts(std::move(texts))
    {
        setObjectName(QStringLiteral("sales-tiles"));
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(12);
        // m_wide is still false here, so the first build has two tiles; a resize to 900 or more
        // adds the others.
        build();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const bool wide = event->size().width() >= salesWideFrom;
        // Only crossing the limit rebuilds: going from 899 to 900 does, going from 900 to 1200
        // does not.
        if (wide != m_wide) {
            m_wide = wide;
            build();
        }
    }

private:
    // Empties the grid and fills it again from the stored summary, so it can run any number of
    // times. The constructor and resizeEvent both use it.
    void build()
    {
        while (QLayoutItem *item = m_grid->takeAt(0)) {
            // takeAt hands back the layout item alone, so widget and item are released separately.
            // The widget goes through deleteLater because this can run in the middle of a resize
            // event.
            if (QWidget *w = item->widget())
                w->deleteLater();
            delete item;
        }
        // Every tile goes in row 0, and index is its column.
        const auto add = [&](int index, const QString &key, const QString &label, const QString &value,
                             const std::optional<QString> &note = std::nullopt) {
            auto *tile = new MetricTile(label, value, note);
            tile->setObjectName(key);
            tile->setFixedHeight(metricTileHeight());
            m_grid->addWidget(tile, 0, index);
        };
        add(0, QStringLiteral("sales-tile-revenue"), pickText(m_texts, QStringLiteral("Doanh thu"), QStringLiteral("Revenue")),
            formatMoney(m_summary.grossRevenue),
            pickText(m_texts, QStringLiteral("Doanh thu đã thu"), QStringLiteral("Paid revenue")) + QStringLiteral(": ") +
                formatMoney(m_summary.paidRevenue));
        add(1, QStringLiteral("sales-tile-orders"), pickText(m_texts, QStringLiteral("Đơn"), QStringLiteral("Orders")),
            QString::number(m_summary.totalOrders));
        if (m_wide) {
            add(2, QStringLiteral("sales-tile-guests"), pickText(m_texts, QStringLiteral("Khách"), QStringLiteral("Guests")),
                QString::number(m_summary.guests));
            // The average is a fraction and is rounded to a whole amount, halves away from zero:
            // 45500.5 becomes 45501.
            add(3, QStringLiteral("sales-tile-avg"), pickText(m_texts, QStringLiteral("TB đơn"), QStringLiteral("Avg / order")),
                formatMoney(qint64(std::llround(m_summary.avgOrder))));
        }
        // The grid remembers stretch factors after its items are gone, so all four are set each
        // time. Narrow gives 1, 1, 0, 0; a leftover 1 on an empty column would take width from the
        // two tiles.
        for (int i = 0; i < 4; ++i)
            m_grid->setColumnStretch(i, i < (m_wide ? 4 : 2) ? 1 : 0);
    }

    DailySalesSummary m_summary;
    AppLocalizations m_texts;
    QGridLayout *m_grid;
    bool m_wide = false;
};

}  // namespace

// A real class rather than an alias of the template, so that the header can forward-declare it and
// hold a pointer to it.
class SalesSummaryView final : public AsyncValueView<DailySalesSummary>
{
public:
    using AsyncValueView<DailySalesSummary>::AsyncValueView;
};

SalesSummaryBlock::SalesSummaryBlock(AppLocalizations texts, std::function<void()> retry, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sales-summary"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    AsyncViewSettings settings = loadViewSettings(texts);
    const QString failure = pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
    // The error itself is ignored, so every failure reads the same to the user.
    settings.errorText = [failure](const std::exception_ptr &) -> std::optional<QString> { return failure; };
    settings.onRetry = std::move(retry);
    // The builder captures the texts by value because it can be called long after this constructor
    // has returned. Each call makes a new box with the tiles above the offline note.
    m_view = new SalesSummaryView(
        [texts](const DailySalesSummary &summary, bool) -> QWidget * {
            auto *box = new QWidget;
            auto *inner = new QVBoxLayout(box);
            inner->setContentsMargins(0, 0, 0, 0);
            inner->setSpacing(12);
            inner->addWidget(new SalesSummaryTiles(summary, texts));
            auto *note = new OfflineSalesNote(summary, texts);
            note->setObjectName(QStringLiteral("sales-offline-note"));
            inner->addWidget(note);
            return box;
        },
        std::move(settings), this);
    column->addWidget(m_view);
}

void SalesSummaryBlock::setValue(const AsyncValue<DailySalesSummary> &value)
{
    m_view->setValue(value);
}

SalesChartsBlock::SalesChartsBlock(AppLocalizations texts, Retries retries, QWidget *parent)
    : QWidget(parent)
    , m_texts(std::move(texts))
    , m_retries(std::move(retries))
{
    setObjectName(QStringLiteral("sales-charts"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    // The block starts narrow, so this first render makes the series and sellers cards but no mix
    // card.
    render();
}

// Like the other two setters, this stores the whole state and rebuilds every card shown, not only
// its own.
void SalesChartsBlock::setSeries(const AsyncValue<SalesSeries> &value)
{
    m_series = value;
    render();
}

void SalesChartsBlock::setSellers(const AsyncValue<QList<BestSeller>> &value)
{
    m_sellers = value;
    render();
}

// The mix is stored even while the block is narrow and has no card for it, so widening the block
// can show it without a new answer.
void SalesChartsBlock::setMix(const AsyncValue<PaymentMix> &value)
{
    m_mix = value;
    render();
}

void SalesChartsBlock::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= salesWideFrom;
    // Rendering at every resize would throw the cards away again and again, and with them the
    // scroll position of the lists.
    if (wide != m_wide) {
        m_wide = wide;
        render();
    }
}

// The order of the tests decides what is seen. A held value wins, even if an error or a reload
// comes with it; an error shows only when nothing is loading, so a retry under way shows the ring.
// The sellers and mix cards follow the same order.
QWidget *SalesChartsBlock::seriesCard() const
{
    const QString key = QStringLiteral("sales-series");
    if (m_series.value) {
        // Any granularity other than "hour" gets the by-day title.
        const bool hourly = m_series.value->granularity == u"hour";
        const QString title = hourly ? pickText(m_texts, QStringLiteral("Doanh thu theo khung giờ"), QStringLiteral("Revenue by hour"))
                                     : pickText(m_texts, QStringLiteral("Doanh thu theo ngày"), QStringLiteral("Revenue by day"));
        auto *chart = makeRevenueBarChart(*m_series.value, m_texts);
        chart->setFixedHeight(salesCardHeight);
        return salesReportCard(title, chart, key);
    }
    if (m_series.error && !m_series.isLoading)
        return salesReportErrorCard(m_texts, m_series.error, m_retries.series, key);
    return salesLoadingCard(key);
}

QWidget *SalesChartsBlock::sellersCard() const
{
    const QString key = QStringLiteral("sales-top");
    if (m_sellers.value) {
        auto *list = new DashboardTopList(*m_sellers.value, m_texts, m_wide, 5);
        // Wide, the list scrolls at the fixed height beside the mix card; narrow, it has the full
        // width and grows to its own height. The list is also told the mode, so it must be made
        // anew when m_wide flips.
        QWidget *body = m_wide ? salesScrollOf(list, salesCardHeight) : list;
        return salesReportCard(pickText(m_texts, QStringLiteral("Top món bán chạy"), QStringLiteral("Top sellers")), body, key);
    }
    if (m_sellers.error && !m_sellers.isLoading)
        return salesReportErrorCard(m_texts, m_sellers.error, m_retries.sellers, key);
    return salesLoadingCard(key);
}

// Can return null, so the caller must test the result before adding it to a layout.
QWidget *SalesChartsBlock::mixCard() const
{
    const QString key = QStringLiteral("sales-mix");
    if (m_mix.value) {
        auto *panel = new PaymentMixPanel(*m_mix.value, m_texts);
        return salesReportCard(pickText(m_texts, QStringLiteral("Theo phương thức"), QStringLiteral("By method")),
                               salesScrollOf(panel, salesCardHeight), key);
    }
    if (m_mix.error && !m_mix.isLoading) {
        // Without the right to see it, the card is left out rather than shown
        // as a failure.
        if (salesRefusedWith403(m_mix.error))
            return nullptr;
        return salesReportErrorCard(m_texts, m_mix.error, m_retries.mix, key);
    }
    return salesLoadingCard(key);
}

// Clears the column and builds the cards again from the stored states. The card functions return
// widgets without a parent, and adding them to the layout gives them one.
void SalesChartsBlock::render()
{
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        // In wide mode the second item is a nested row. Its widgets are children of this block,
        // not of the row, so they must be taken out one by one or the old cards would stay on
        // screen.
        if (QLayout *l = item->layout()) {
            while (QLayoutItem *inner = l->takeAt(0)) {
                if (QWidget *w = inner->widget())
                    w->deleteLater();
                delete inner;
            }
        }
        // A nested layout is its own layout item, so this deletes the row as well.
        delete item;
    }
    m_column->addWidget(seriesCard());
    if (!m_wide) {
        m_column->addWidget(sellersCard());
        return;
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    // Aligned to the top, each card keeps its own height instead of being pulled to that of the
    // taller one.
    row->addWidget(sellersCard(), 1, Qt::AlignTop);
    // Without a mix card, a stretch of the same factor fills its place, so the sellers card does
    // not spread over the whole row.
    if (QWidget *mix = mixCard())
        row->addWidget(mix, 1, Qt::AlignTop);
    else
        row->addStretch(1);
    m_column->addLayout(row);
}

// m_to is copied from m_from, which relies on the header declaring m_from first. Today is read
// once, so the range starts as a single day even if midnight passes meanwhile.
SalesReportScreen::SalesReportScreen(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
    , m_texts(appTextsOf(container))
    , m_from(todayIsoDate())
    , m_to(m_from)
{
    setObjectName(QStringLiteral("sales-report"));
    // The callbacks below hold the container by plain pointer, so it must outlive them. The screen
    // is held by a guarded pointer that is tested before each use.
    ProviderContainer *c = &container;
    QPointer<SalesReportScreen> self(this);

    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    m_rangeBar = pageRangeBar(container, this, m_from, m_to, QStringLiteral("sales-range"));
    auto *section = new ReportsSectionBar(container, ReportSection::overview, m_settings.replaceLocation, m_rangeBar);
    section->setObjectName(QStringLiteral("sales-section-bar"));
    column->addWidget(section);

    auto *content = new QWidget;
    auto *blocks = new QVBoxLayout(content);
    blocks->setContentsMargins(16, 4, 16, 24);
    blocks->setSpacing(16);
    // The range is read when retry is pressed, not when the callback is made, so after setRange it
    // reloads the new range.
    m_summary = new SalesSummaryBlock(m_texts, [self, c] {
        if (self)
            c->invalidate(dailySalesProvider(rangeKey(self->m_from, self->m_to)));
    });
    blocks->addWidget(m_summary);
    SalesChartsBlock::Retries retries;
    // Each retry invalidates one provider only, so a failed card reloads without disturbing the
    // others.
    retries.series = [self, c] {
        if (self)
            c->invalidate(salesSeriesProvider(rangeKey(self->m_from, self->m_to)));
    };
    retries.sellers = [self, c] {
        if (self)
            c->invalidate(bestSellersProvider(rangeKey(self->m_from, self->m_to)));
    };
    retries.mix = [self, c] {
        if (self)
            c->invalidate(paymentMixProvider(rangeKey(self->m_from, self->m_to)));
    };
    m_charts = new SalesChartsBlock(m_texts, std::move(retries));
    blocks->addWidget(m_charts);
    // The block is optional twice over: the setting may be unset, and the function may return
    // null.
    if (m_settings.dishRatingsBlock) {
        m_dishRatings = m_settings.dishRatingsBlock(container, m_from, m_to);
        if (m_dishRatings)
            blocks->addWidget(m_dishRatings);
    }
    blocks->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("sales-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    followPageTopInset(scroll);
    column->addWidget(scroll, 1);

    // The task ends without waiting for the answers, which arrive through the listeners. co_return
    // is also what makes this lambda a coroutine, as its return type needs.
    m_refresh = new PageRefresh(
        container,
        [self, c]() -> QCoro::Task<> {
            if (self)
                refreshSalesReport(*c, rangeKey(self->m_from, self->m_to));
            co_return;
        },
        page, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_refresh);
    // This comes last because the listeners take pointers to the summary and charts blocks, which
    // must exist by then.
    subscribe();
}

// The dates are stored before anything else is told, because subscribe() builds its key from them.
// Should the range bar report the same dates back here, the first test ends the call.
void SalesReportScreen::setRange(const QString &from, const QString &to)
{
    if (from == m_from && to == m_to)
        return;
    m_from = from;
    m_to = to;
    m_rangeBar->setRange(from, to);
    // A block without a function to move it stays on the range it was made for.
    if (m_dishRatings && m_settings.setDishRatingsRange)
        m_settings.setDishRatingsRange(m_dishRatings, from, to);
    subscribe();
}

// Listens to the four providers for the current range; the same key twice does nothing. Each
// assignment replaces the subscription held for the former range, so a fifth provider would need a
// member of its own.
void SalesReportScreen::subscribe()
{
    const QString key = rangeKey(m_from, m_to);
    if (key == m_subscribedKey)
        return;
    m_subscribedKey = key;
    QPointer<SalesSummaryBlock> summary(m_summary);
    QPointer<SalesChartsBlock> charts(m_charts);
    m_dailySub = m_container.listen(
        dailySalesProvider(key),
        [summary](const AsyncValue<DailySalesSummary> &v) {
            if (summary)
                summary->setValue(v);
        },
        true);
    m_seriesSub = m_container.listen(
        salesSeriesProvider(key),
        [charts](const AsyncValue<SalesSeries> &v) {
            if (charts)
                charts->setSeries(v);
        },
        true);
    m_sellersSub = m_container.listen(
        bestSellersProvider(key),
        [charts](const AsyncValue<QList<BestSeller>> &v) {
            if (charts)
                charts->setSellers(v);
        },
        true);
    m_mixSub = m_container.listen(
        paymentMixProvider(key),
        [charts](const AsyncValue<PaymentMix> &v) {
            if (charts)
                charts->setMix(v);
        },
        true);
}

void SalesReportScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The limit applies to the screen's own width: 599 gives the compact bar, 600 the full one.
    if (m_rangeBar)
        m_rangeBar->setCompact(event->size().width() < 600);
}

}  // namespace quoven
