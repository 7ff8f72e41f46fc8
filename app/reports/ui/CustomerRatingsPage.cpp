/*
 * Puts two tab bodies in a stack under a header with pills and a date range bar. The tab index
 * ties the parts together: 0 is comments and 1 is performance in the labels, the pills, the stack
 * and the kept choice. Tab changes go through selectTab, which updates them all, and range changes
 * through setRange, which passes the dates on to the performance body. Pulling fresh data drops
 * the cached values of both providers and leaves the tab and range as they are.
 */
#include "reports/ui/CustomerRatingsPage.h"

#include "payroll/CustomerRating.h"
#include "payroll/PerformanceSummary.h"
#include "reports/ui/CustomerCommentsTab.h"
#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"
#include "ui/Layout.h"
#include "ui/PageInsets.h"
#include "ui/PageRefresh.h"
#include "ui/ReportsSectionBar.h"
#include "ui/ResponsiveGrid.h"
#include "ui/dates/DateRangeBar.h"
#include "ui/dates/StoreTime.h"
#include "ui/theme/Palette.h"
#include "ui/router/KeptChoice.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Compared with the header's width, not the page's; below it the range bar takes its compact form.
constexpr int ratingsCompactBelow = 600;

// The order is the tab index, so it must match the order in which the bodies are added to the
// stack.
QStringList ratingsTabLabels(const AppLocalizations &texts)
{
    return {pickText(texts, QStringLiteral("Khách nhận xét"), QStringLiteral("Customer comments")),
            pickText(texts, QStringLiteral("Hiệu suất"), QStringLiteral("Performance"))};
}


const KeptChoice keptRatingsTab(QStringLiteral("ratings.tab"));
}  // namespace

CustomerRatingsPage::CustomerRatingsPage(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
    , m_texts(appTextsOf(container))
{
    setObjectName(QStringLiteral("customer-ratings"));
    // The last 30 days counting both ends, on the store's calendar: the
    // server counts its days there.
    const QDate today = storeToday();
    // Going back 29 days gives 30 with today counted: on 30 June the range starts on 1 June.
    m_from = formatQueryDate(today.addDays(-29));
    m_to = formatQueryDate(today);
    ProviderContainer *c = &container;

    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *section = new ReportsSectionBar(container, ReportSection::ratings, m_settings.replaceLocation);
    section->setObjectName(QStringLiteral("ratings-section-bar"));
    column->addWidget(section);
    column->addSpacing(6);

    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("ratings-header"));
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(10);
    auto *pillsHolder = new QWidget;
    m_pillRow = new QHBoxLayout(pillsHolder);
    m_pillRow->setContentsMargins(0, 0, 0, 0);
    m_pillRow->setSpacing(10);
    auto *pillBar = new ChipBar(pillsHolder, palette::pageBackground);
    pillBar->setObjectName(QStringLiteral("ratings-tabs"));
    header->addWidget(pillBar, 1);
    m_rangeBar = pageRangeBar(container, this, m_from, m_to, QStringLiteral("ratings-range"));
    // The page opens on the comments, which have no range; selectTab shows the bar on the other
    // tab.
    m_rangeBar->setVisible(false);
    header->addWidget(m_rangeBar, 0, Qt::AlignVCenter);
    column->addWidget(new ResponsivePagePadding(m_header));
    // Needs the pill row created above, and draws the pill for tab 0 as selected because the index
    // still has its initial value.
    rebuildPills();

    m_bodies = new QStackedWidget;
    m_bodies->setObjectName(QStringLiteral("ratings-bodies"));
    m_comments = new CustomerCommentsTab(container);
    m_bodies->addWidget(new ResponsivePagePadding(m_comments));
    if (m_settings.performanceView)
        m_performance = m_settings.performanceView(container, m_from, m_to);
    // An empty widget stands in when there is no performance view, so the stack has a page at
    // index 1 and the second pill still has something to show.
    if (!m_performance)
        m_performance = new QWidget;
    m_bodies->addWidget(new ResponsivePagePadding(m_performance));
    m_bodies->setCurrentIndex(0);
    column->addWidget(m_bodies, 1);

    // The refresh only marks the cached values as stale and returns at once, without waiting for
    // the new figures.
    m_refresh = new PageRefresh(
        container,
        [c]() -> QCoro::Task<> {
            // Every range cached, not only the one shown: an earlier range
            // would otherwise come back stale.
            c->invalidate(performanceProvider);
            c->invalidate(customerRatingsProvider);
            co_return;
        },
        page, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_refresh);
    // Rebuilt by a language switch: the tab the owner picked stays shown.
    if (const QVariant kept = keptRatingsTab.carryOver(this); kept.isValid())
        selectTab(kept.toInt());
}

// The pills are held by guarded pointers, so one that has been deleted is passed over instead of
// returned as dangling.
QList<ChoicePill *> CustomerRatingsPage::tabPills() const
{
    QList<ChoicePill *> pills;
    for (const QPointer<ChoicePill> &pill : m_pills) {
        if (pill)
            pills.append(pill);
    }
    return pills;
}

// Replaces the pills instead of changing them, since a pill gets its selected state and its tap
// action when it is made. The selected pill has no action, so tapping it does nothing.
void CustomerRatingsPage::rebuildPills()
{
    clearLayoutWidgets(m_pillRow);
    m_pills.clear();
    const QStringList labels = ratingsTabLabels(m_texts);
    QPointer<CustomerRatingsPage> self(this);
    for (int i = 0; i < labels.size(); ++i) {
        const bool selected = i == m_tab;
        std::function<void()> onTap;
        if (!selected) {
            onTap = [self, i] {
                if (self)
                    self->selectTab(i);
            };
        }
        auto *pill = new ChoicePill(labels.at(i), selected, std::move(onTap));
        pill->setObjectName(i == 0 ? QStringLiteral("ratings-tab-comments") : QStringLiteral("ratings-tab-performance"));
        m_pillRow->addWidget(pill);
        m_pills.append(pill);
    }
    m_pillRow->addStretch(1);
}

// Ignores an index outside 0 and 1, and the tab already shown, so no pills are rebuilt for
// nothing. The index is stored before rebuildPills, which reads it to decide the selected pill.
void CustomerRatingsPage::selectTab(int index)
{
    if (index < 0 || index > 1 || index == m_tab)
        return;
    m_tab = index;
    keptRatingsTab.keep(this, index);
    m_bodies->setCurrentIndex(index);
    m_rangeBar->setVisible(index == 1);
    rebuildPills();
}

// Works on either tab: the performance body gets the new dates even while it is hidden, so it is
// already on them when shown. An unchanged range returns early and causes no new load.
void CustomerRatingsPage::setRange(const QString &from, const QString &to)
{
    if (from == m_from && to == m_to)
        return;
    m_from = from;
    m_to = to;
    m_rangeBar->setRange(from, to);
    if (m_performance && m_settings.setPerformanceRange)
        m_settings.setPerformanceRange(m_performance, from, to);
}

void CustomerRatingsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The header's width is the page's less its side padding; it is known
    // here before the header itself has been laid out.
    const int width = event->size().width();
    const int headerWidth = width - 2 * ResponsivePagePadding::sidePaddingFor(width);
    // With sides of 20 px, for instance, a page 630 wide leaves a header of 590, which is compact,
    // while 640 leaves 600, which is not.
    m_rangeBar->setCompact(headerWidth < ratingsCompactBelow);
}

}  // namespace quoven
