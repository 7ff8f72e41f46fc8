/*
 * Puts the analytics page together and keeps its one date range in step between the range bar and
 * the cards. The constructor takes the default range, builds the bar and the scrolling column,
 * then calls buildCards(), which reads m_from, m_to and the card options held here. A pick goes
 * through setRange(), which clamps it, updates the bar and replaces the whole set of cards. The
 * cards report their options back through callbacks, so the next set starts from them.
 */
#include "reports/ui/AnalyticsReportScreen.h"

#include "reports/AnalyticsKeys.h"
#include "reports/ui/DaypartCard.h"
#include "reports/ui/ProductTrendsCard.h"
#include "reports/ui/ShiftAnalysisCard.h"
#include "reports/ui/WeekdayCard.h"
#include "ui/PageInsets.h"
#include "ui/PageRefresh.h"
#include "ui/ReportsSectionBar.h"
#include "ui/ResponsiveGrid.h"
#include "ui/dates/DateRangeBar.h"
#include "ui/dates/StoreTime.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

AnalyticsReportScreen::AnalyticsReportScreen(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("analyticsReportScreen"));
    // The range must be known before the bar and the cards are made, as both take m_from and m_to
    // at construction.
    const AnalyticsRange range = defaultAnalyticsRange(storeToday());
    m_from = range.from;
    m_to = range.to;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    m_rangeBar = pageRangeBar(container, this, m_from, m_to, QStringLiteral("analyticsRange"), 365);
    outer->addWidget(new ReportsSectionBar(container, ReportSection::analytics, m_settings.replaceLocation, m_rangeBar, this));

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("analyticsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    m_cards = new QVBoxLayout(content);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(0);
    // The stretch stays last and takes the spare height, so cards shorter than the page sit at its
    // top.
    m_cards->addStretch(1);
    scroll->setWidget(new ResponsivePagePadding(content, 0, 24));
    followPageTopInset(scroll);
    // The refresh captures the container and not the screen, as it needs nothing else from the
    // page.
    ProviderContainer *c = &container;
    outer->addWidget(new PageRefresh(container, [c]() { return refreshAnalyticsReport(c); }, scroll, this), 1);
    buildCards();
}

QCoro::Task<> AnalyticsReportScreen::refreshAnalyticsReport(ProviderContainer *container)
{
    refreshAnalytics(*container);
    co_return;
}

void AnalyticsReportScreen::setRange(const QString &pickedFrom, const QString &pickedTo)
{
    // Whatever handed the range in (a preset, the calendar, a caller), the
    // page asks for days up to the store's today only.
    const AnalyticsRange range = analyticsRangeUpTo(pickedFrom, pickedTo, storeToday());
    // An unchanged range keeps the present cards and whatever state they hold.
    if (range.from == m_from && range.to == m_to) {
        // The bar may still show the unclamped pick.
        m_rangeBar->setRange(m_from, m_to);
        return;
    }
    m_from = range.from;
    m_to = range.to;
    m_rangeBar->setRange(m_from, m_to);
    buildCards();
}

void AnalyticsReportScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_rangeBar->setCompact(event->size().width() < 600);
}

void AnalyticsReportScreen::buildCards()
{
    // Empty on the first build. Later the old box leaves the layout at once but is deleted from
    // the event loop, so code still running inside it can finish.
    if (m_cardsBox) {
        m_cardsBox->hide();
        m_cards->removeWidget(m_cardsBox);
        m_cardsBox->deleteLater();
    }
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("analyticsCards"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QPointer<AnalyticsReportScreen> self(this);
    m_daypart = new DaypartCard(m_container, m_from, m_to, m_weekdays, box);
    // Stored without a rebuild: the card already shows its own choice, and the value matters only
    // to the next buildCards().
    m_daypart->onSelectionChanged = [self](const QList<int> &days) {
        if (self)
            self->m_weekdays = days;
    };
    m_weekday = new WeekdayCard(m_container, m_from, m_to, m_heatmap, box);
    m_weekday->onHeatmapChanged = [self](bool on) {
        if (self)
            self->m_heatmap = on;
    };
    m_trends = new ProductTrendsCard(m_container, m_from, m_to, box);
    m_shifts = new ShiftAnalysisCard(m_container, m_from, m_to, box);
    column->addWidget(m_daypart);
    column->addWidget(m_weekday);
    column->addWidget(m_trends);
    column->addWidget(m_shifts);
    m_cardsBox = box;
    // Index 0 puts the box ahead of the stretch added in the constructor.
    m_cards->insertWidget(0, box);
}

}  // namespace quoven
