/*
 * Reads the dashboard's data from providers and lays it out as one scrolling page of cards. A
 * change in that data asks for a rebuild, and the rebuild makes a whole new page from the values
 * the providers hold at that moment. Costly or moving parts (the figures, the revenue chart, the
 * recent orders) are kept with the inputs they were built from, and move into the new page when
 * nothing they show has changed. The series key and flagged month must be brought up to date
 * before the cards are built, as the cards read their data by them.
 */
#include "reports/ui/DashboardScreen.h"

#include "attendance/FlaggedClockIns.h"
#include "attendance/LeaveRequests.h"
#include "auth/DashboardFlags.h"
#include "payroll/PayrollPeriod.h"
#include "reports/ReportProviders.h"
#include "reports/ui/DashboardDeltas.h"
#include "reports/ui/HrAttentionRow.h"
#include "reports/ui/KpiTile.h"
#include "reports/ui/LowStockCard.h"
#include "reports/ui/LowStockInventory.h"
#include "reports/ui/OnShiftCard.h"
#include "reports/ui/RecentOrderRow.h"
#include "reports/ui/ReportWidgets.h"
#include "reports/ui/RevenueCharts.h"
#include "staff/HrRepository.h"

#include "core/time/Clock.h"
#include "ui/dates/StoreTime.h"
#include "core/errors/FriendlyError.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/Buttons.h"
#include "ui/ReportAsyncView.h"
#include "ui/ChoicePill.h"
#include "ui/EntranceReveal.h"
#include "ui/ErrorViews.h"
#include "ui/Format.h"
#include "ui/Layout.h"
#include "ui/MotionController.h"
#include "ui/MotionScopes.h"
#include "ui/PageInsets.h"
#include "ui/PressScaleButton.h"
#include "ui/ReportTable.h"
#include "ui/Shimmer.h"
#include "ui/StatusChip.h"
#include "ui/ValueMotion.h"
#include "ui/theme/Motion.h"
#include "ui/theme/Palette.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace quoven {

namespace {

// Page width from which the cards stand in two columns; the other limit is for the inside of the
// recent orders card, not the page.
constexpr int kDashboardWideFrom = 900;
constexpr int kRecentOrdersTableFrom = 560;

// The text is set as plain, so characters such as "<" are shown as they are and never taken for
// markup.
QLabel *dashboardPlainLabel(const QString &text, int pixelSize, int weight, const QColor &colour,
                            QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

const QColor kDashboardMuted{0x5D, 0x6F, 0x6A};
const QColor kDashboardInk{0x12, 0x2B, 0x27};

// A card of the dashboard: the title (bold 17) with an optional trailing
// control, 12 px, then the body.
ReportCardBox *dashboardCard(QWidget *body, const QString &title, QWidget *trailing = nullptr)
{
    auto *card = new ReportCardBox(16);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(12);
    auto *head = new QHBoxLayout;
    head->addWidget(dashboardPlainLabel(title, 17, 700, kDashboardInk), 1);
    if (trailing)
        head->addWidget(trailing);
    column->addLayout(head);
    column->addWidget(body);
    return card;
}

QLabel *emptyCardNote(const QString &text)
{
    QLabel *note = dashboardPlainLabel(text, 13, 400, kDashboardMuted);
    note->setContentsMargins(0, 18, 0, 18);
    note->setWordWrap(true);
    return note;
}

// A sentence, with its Retry unless `withRetry` is off.
QWidget *dashboardFailureLine(const QString &sentence, const AppLocalizations &texts, std::function<void()> retry,
                              const QString &objectName, bool withRetry = true)
{
    auto *view = new InlineErrorMessage(sentence);
    auto *box = new QWidget;
    box->setObjectName(objectName);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view);
    // Without Retry the callback is simply dropped and the box holds the sentence alone.
    if (!withRetry)
        return box;
    auto *again = new SecondaryButton(pickText(texts, QStringLiteral("Thử lại"), QStringLiteral("Retry")),
                                      std::move(retry));
    // The button's name is built from the box's, so each card's Retry can be found apart from the
    // others.
    again->setObjectName(objectName + QStringLiteral("Retry"));
    column->addWidget(again, 0, Qt::AlignLeft);
    return box;
}

// A failed load's sentence with its Retry, in place of the card's claims. A
// refusal (403) says so, without Retry: asking again gets the same answer.
QWidget *dashboardFailure(const std::exception_ptr &error, const AppLocalizations &texts,
                          std::function<void()> retry, const QString &objectName,
                          const QString &refusal = QString())
{
    const bool refused = isAccessRefusal(error);
    // Three cases: an ordinary failure gets its friendly sentence; a refusal gets the card's own
    // wording when one was passed, otherwise the general one.
    const QString sentence = !refused ? friendlyError(error, texts)
        : !refusal.isEmpty()          ? refusal
                                      : pickText(texts, QStringLiteral("Bạn không có quyền xem mục này."),
                                                 QStringLiteral("You don't have permission to view this."));
    return dashboardFailureLine(sentence, texts, std::move(retry), objectName, !refused);
}

QWidget *dashboardSkeleton(int height)
{
    auto *scope = new ShimmerScope(new SkeletonBar(std::nullopt, height, 12));
    scope->setObjectName(QStringLiteral("dashboardSkeleton"));
    return scope;
}

// The chart uncovering itself over the skeleton it replaces; the skeleton
// goes once the chart is uncovered.
QWidget *dashboardChartOverSkeleton(ChartReveal *reveal)
{
    // Both widgets are stacked with all layers visible, and making the reveal current puts it on
    // top. The skeleton therefore shows wherever the chart is not yet uncovered.
    auto *holder = new QWidget;
    auto *stack = new QStackedLayout(holder);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(0, 0, 0, 0);
    QWidget *skeleton = dashboardSkeleton(220);
    stack->addWidget(skeleton);
    stack->addWidget(reveal);
    stack->setCurrentWidget(reveal);
    // Guarded because the drop can be asked for several times: by each value past full uncovering
    // and again on completion. The skeleton is also the context of both connections, so they end
    // when it is deleted.
    QPointer<QWidget> under(skeleton);
    const auto dropSkeleton = [under] {
        if (under)
            under->deleteLater();
    };
    QObject::connect(reveal->controller(), &MotionController::completed, skeleton, dropSkeleton);
    // Once the chart is uncovered (only its last point settles after that),
    // the skeleton would show through it.
    QObject::connect(reveal->controller(), &MotionController::valueChanged, skeleton, [dropSkeleton](double v) {
        if (chartRevealFraction(v) >= 1.0)
            dropSkeleton();
    });
    return holder;
}

// The key of the texts' language, for the parts kept over rebuilds.
QString dashboardLanguageKey(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("vi"), QStringLiteral("en"));
}

// Moves a kept part into the page being built; it shows with that page.
QWidget *dashboardTakeKept(QWidget *widget, QWidget *page)
{
    // Giving a widget a new parent hides it, hence the explicit show. The move also takes the part
    // out of the old page, so it is not deleted along with that page at the end of the rebuild.
    widget->setParent(page);
    widget->show();
    return widget;
}

// The owner holds every HR right; anyone else by the permission set.
bool dashboardHoldsRight(ProviderContainer &container, const QString &right)
{
    // With no signed-in user the first test fails and only the permission set decides.
    const std::optional<SignedInUser> user = container.read(signedInUserProvider).user;
    return (user && user->isOwner()) || container.read(permissionSetProvider).contains(right);
}

// Decides whether the clock-in row may open the review directly instead of the attendance page.
bool dashboardMayOperateHr(ProviderContainer &container)
{
    return dashboardHoldsRight(container, QStringLiteral("hr.operate"));
}

// Decides whether the payroll periods are read at all, both when listening and when counting
// drafts.
bool dashboardMaySeePayroll(ProviderContainer &container)
{
    return dashboardHoldsRight(container, QStringLiteral("hr.write"));
}

}  // namespace

// Builds the fixed frame (scroll area and page holder), subscribes to the data, then makes the
// first page. Only the holder's content is replaced afterwards.
DashboardScreen::DashboardScreen(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("dashboardScreen"));
    // Read once at opening: the flag may be set while this screen is up, and that must not cut
    // short the entrance it is playing.
    m_shownAtOpen = container.read(dashboardSeenProvider);
    if (m_shownAtOpen)
        setSkipEntranceScope(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setObjectName(QStringLiteral("dashboard-scroll"));
    // A reload (after a write, a live order) lays the page out again where
    // the owner was reading: the pages are swapped inside one holder, since
    // giving the scroll area a new content widget puts its bars back to the
    // top (and every follower of the position sees the jump) before a
    // restore could put them right.
    m_pageHolder = new QWidget;
    m_pageHolder->setObjectName(QStringLiteral("dashboardPageHolder"));
    auto *holderColumn = new QVBoxLayout(m_pageHolder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    holderColumn->setSpacing(0);
    m_scroll->setWidget(m_pageHolder);
    // The page starts under the floating header and scrolls on beneath it.
    followPageTopInset(m_scroll);
    column->addWidget(m_scroll);

    QPointer<DashboardScreen> self(this);
    // One generic callback serves providers of different value types, since the value itself is
    // not used: the rebuild reads everything again from the container.
    const auto again = [self](const auto &) {
        if (self)
            self->scheduleRebuild();
    };
    listenWhileAlive(this, container, dashboardSummaryProvider, again);
    dashboardLowStockList().followIn(this, container, again, false);
    listenWhileAlive(this, container, permissionSetProvider, again);
    listenWhileAlive(this, container, leaveRequestsProvider(QStringLiteral("PENDING")), again);
    listenWhileAlive(this, container, expiringDocsCountProvider, again);
    listenWhileAlive(this, container, appLocalizationsProvider, again);
    if (dashboardMaySeePayroll(container))
        listenWhileAlive(this, container, payrollPeriodsProvider, again);
    watch(this, container, dashboardRangeToggleProvider, [self](bool) {
        if (!self)
            return;
        // The toggle changes the length of the series, so the subscription moves to the new key
        // before the rebuild is queued.
        self->followSeriesKey();
        self->scheduleRebuild();
    });
    // Called directly, not queued, so the screen has content as soon as it is constructed.
    rebuild();
}

// Follows the series for the current window and stops there if the key is unchanged, so it is
// cheap to call on each rebuild. A new key, from the toggle or a new day, replaces the
// subscription held in the member. buildRevenueCard reads the series by this same key.
void DashboardScreen::followSeriesKey()
{
    const QString key = dashboardSeriesKey(appClock().now(), m_container.read(dashboardRangeToggleProvider));
    if (key == m_seriesKey)
        return;
    m_seriesKey = key;
    QPointer<DashboardScreen> self(this);
    m_seriesSubscription = m_container.listen(salesSeriesProvider(key), [self](const AsyncValue<SalesSeries> &) {
        if (self)
            self->scheduleRebuild();
    });
}

// Works like followSeriesKey, for the month of the store's today: when 31 January turns into 1
// February, the next rebuild follows February's flagged clock-ins.
void DashboardScreen::followFlaggedMonth()
{
    const QString month = dashboardMonthKey(storeToday());
    if (month == m_flaggedMonth)
        return;
    m_flaggedMonth = month;
    QPointer<DashboardScreen> self(this);
    m_flaggedSubscription = m_container.listen(flaggedClockInsProvider(month), [self](const auto &) {
        if (self)
            self->scheduleRebuild();
    });
}

// Gathers several changes into one rebuild. The first call sets the flag and starts a zero timer;
// later calls return at once until the event loop runs the rebuild, which clears the flag. Five
// providers changing in one go thus cost one new page.
void DashboardScreen::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QPointer<DashboardScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->rebuild();
    });
}

// Most size changes are left to the layouts. Only a width that changes the arrangement, compared
// with the width the page was built for, asks for a new page.
void DashboardScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int width = event->size().width();
    const bool crossed = (width >= kDashboardWideFrom) != (m_builtWidth >= kDashboardWideFrom);
    // The recent orders' table test runs on the row's width inside the
    // wide page's 32 px sides.
    const auto table = [](int w) { return 2 * (w - 64 - 20) / 3 - 40 >= kRecentOrdersTableFrom; };
    // The switch falls at 984: 2 * (984 - 84) / 3 - 40 = 560, while 983 gives 559. The same sum
    // stands in buildRecentOrdersCard, there on a width already without the 64 px of sides, so the
    // two must be changed together.
    const bool tableCrossed = table(width) != table(m_builtWidth);
    if (m_builtWidth < 0 || crossed || tableCrossed)
        scheduleRebuild();
}

// Sets the shared flag at most once per screen, and not at all if it was already set on opening.
// The container is captured as a pointer, while the screen is guarded, as it may be gone two
// frames later.
void DashboardScreen::markSeenAfterFrame()
{
    if (m_shownAtOpen || m_markScheduled)
        return;
    m_markScheduled = true;
    QPointer<DashboardScreen> self(this);
    ProviderContainer *c = &m_container;
    // After the frame that shows the summary; a dashboard left before then
    // leaves the flag as it was, so the next visit plays its entrance.
    runAfterTwoFrames(this, [self, c] {
        if (self && self->isVisible())
            c->notifier(dashboardSeenProvider).set(true);
    });
}

// Returns one of three things: the kept tiles when figures and inputs are unchanged, placeholder
// tiles when there is no summary, or four new tiles. Only the last is stored for reuse.
QWidget *DashboardScreen::buildKpiGrid(bool wide)
{
    const AppLocalizations texts = appTextsOf(m_container);
    const AsyncValue<DashboardSummary> summary = m_container.read(dashboardSummaryProvider);
    // A reload that failed over figures already shown keeps them and says so.
    const bool refreshFailed = summary.value && summary.error && !summary.isLoading;
    // Whatever changes the look of the tiles besides the figures must be in this string, or a
    // stale grid would be reused. A narrow Vietnamese page without a failed refresh gives
    // "0|vi|0".
    const QString inputs = QStringLiteral("%1|%2|%3").arg(wide).arg(dashboardLanguageKey(texts)).arg(refreshFailed);
    // Reusing the widget lets a running count-up or entrance go on instead of being cut off by a
    // rebuild that some other card asked for.
    if (summary.value && m_keptKpis.widget && m_keptKpis.inputs == inputs && m_keptKpisSummary == *summary.value)
        return dashboardTakeKept(m_keptKpis.widget, m_buildingPage);
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("dashboardKpiGrid"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(wide ? 20 : 14);
    // The tile index gives its cell: index 3 lands in row 0, column 3 with four columns, and in
    // row 1, column 1 with two.
    const int columns = wide ? 4 : 2;
    // Every row grows with the user's text scale.
    const int rowHeight = int(std::ceil(textLinesHeight(KpiTile::lineFonts(wide), wide ? 110 : 104)));
    if (!summary.value) {
        // Loading or failed: no figure is claimed. A failure shows "—" in the
        // tiles and its sentence with Retry under them.
        const bool failed = bool(summary.error) && !summary.isLoading;
        // The placeholders have the height of the real tiles, so the cards below do not jump when
        // the figures arrive.
        for (int i = 0; i < 4; ++i) {
            QWidget *tile = failed ? static_cast<QWidget *>(new KpiTile(
                                         QString(), QString::fromUtf8("—"), KpiDelta{QString::fromUtf8("—"), ChipTone::neutral},
                                         {}, wide))
                                   : dashboardSkeleton(rowHeight);
            tile->setFixedHeight(rowHeight);
            layout->addWidget(tile, i / columns, i % columns);
        }
        if (failed) {
            ProviderContainer *c = &m_container;
            // Row 2 is below the tiles in both forms, as they use row 0 when wide and rows 0 and 1
            // when narrow.
            layout->addWidget(dashboardFailure(summary.error, texts, [c] { c->invalidate(dashboardSummaryProvider); },
                                               QStringLiteral("dashboardSummaryError")),
                              2, 0, 1, columns);
        }
        return grid;
    }
    const DashboardSummary &s = *summary.value;
    // Four parallel lists, one per tile, with a point for each entry of the summary's series.
    QList<double> revenue, orders, guests, average;
    for (const SeriesPoint &p : s.series) {
        revenue << double(p.revenue);
        orders << double(p.orders);
        guests << double(p.guests);
        // A day without orders counts as an average of 0, which avoids a division by zero; a day
        // with 600000 from 4 orders gives 150000.
        average << (p.orders > 0 ? double(p.revenue) / double(p.orders) : 0.0);
    }
    // The figures count up once per dashboard, the first time they show; a
    // later summary shows its figures at once.
    const bool countUp = !m_countUpStarted;
    const auto money = [](qint64 v) { return formatMoney(v); };
    const auto digits = [](qint64 v) { return QString::number(v); };
    const QString vsYesterday = pickText(texts, QStringLiteral("so với hôm qua"), QStringLiteral("vs. yesterday"));
    // The order here is the order on screen and also the number in each tile's object name. Orders
    // are compared as a difference in units, the other three as percentages.
    QList<QWidget *> tiles{
        new KpiTile(pickText(texts, QStringLiteral("Doanh thu hôm nay"), QStringLiteral("Revenue today")),
                    KpiCountUp{s.today.revenue, money, countUp},
                    percentDelta(double(s.today.revenue), double(s.yesterday.revenue)), revenue, wide,
                    wide ? std::optional<QString>(vsYesterday) : std::nullopt),
        new KpiTile(pickText(texts, QStringLiteral("Đơn hàng"), QStringLiteral("Orders")),
                    KpiCountUp{s.today.orders, digits, countUp},
                    countDelta(s.today.orders, s.yesterday.orders, pickText(texts, QStringLiteral("đơn"), QStringLiteral("orders"))),
                    orders, wide),
        new KpiTile(pickText(texts, QStringLiteral("Khách"), QStringLiteral("Guests")),
                    KpiCountUp{s.today.guests, digits, countUp},
                    percentDelta(double(s.today.guests), double(s.yesterday.guests)), guests, wide),
        new KpiTile(wide ? pickText(texts, QStringLiteral("Trung bình / đơn"), QStringLiteral("Average / order"))
                         : pickText(texts, QStringLiteral("TB / đơn"), QStringLiteral("Avg / order")),
                    KpiCountUp{s.today.avg, money, countUp}, percentDelta(double(s.today.avg), double(s.yesterday.avg)),
                    average, wide),
    };
    // The tiles rise in one after another the first time the figures show.
    const bool entrance = !m_entrancePlayed;
    for (int i = 0; i < tiles.size(); ++i) {
        tiles.at(i)->setObjectName(QStringLiteral("dashboardKpi%1").arg(i));
        tiles.at(i)->setFixedHeight(rowHeight);
        // The index is passed to the entrance, which sets the tiles off one after another.
        QWidget *cell = entrance ? new StaggeredEntrance(i, tiles.at(i)) : tiles.at(i);
        layout->addWidget(cell, i / columns, i % columns);
    }
    if (refreshFailed) {
        ProviderContainer *c = &m_container;
        // The old figures stay because a value is still held next to the error; this line tells
        // the reader that they are not fresh.
        QWidget *stale = dashboardFailureLine(
            pickText(texts, QStringLiteral("Chưa làm mới được số liệu, đang hiện lần tải trước. "),
                     QStringLiteral("Could not refresh the figures; these are the last ones loaded. "))
                + friendlyError(summary.error, texts),
            texts, [c] { c->invalidate(dashboardSummaryProvider); }, QStringLiteral("dashboardSummaryStale"));
        // The row count is read after the tiles are in, so the sentence takes the next free row: 1
        // when wide, 2 when narrow.
        layout->addWidget(stale, layout->rowCount(), 0, 1, columns);
    }
    QWidget *part = grid;
    if (entrance) {
        auto *reveal = new EntranceReveal(grid);
        reveal->setObjectName(QStringLiteral("dashboardKpiReveal"));
        part = reveal;
    }
    // What is kept is the outermost widget, with the reveal if there is one, since that is what
    // must move to the next page.
    m_keptKpis = KeptPart{part, inputs};
    m_keptKpisSummary = s;
    return part;
}

// A held series always wins, so a reload or a failed refresh over it keeps the chart. Only without
// a value does the card show the failure or the skeleton.
QWidget *DashboardScreen::buildRevenueCard(bool wide)
{
    const AppLocalizations texts = appTextsOf(m_container);
    const bool sevenDays = m_container.read(dashboardRangeToggleProvider);
    ProviderContainer *c = &m_container;
    const AsyncValue<SalesSeries> series = m_container.read(salesSeriesProvider(m_seriesKey));
    // The series key is part of the inputs, so a new day or the other range always gives a new
    // card, even if the points happen to be equal.
    const QString inputs =
        QStringLiteral("%1|%2|%3|%4").arg(m_seriesKey).arg(sevenDays).arg(wide).arg(dashboardLanguageKey(texts));
    if (series.value && m_keptRevenue.widget && m_keptRevenue.inputs == inputs && m_keptRevenueSeries == *series.value)
        return dashboardTakeKept(m_keptRevenue.widget, m_buildingPage);
    QWidget *body = nullptr;
    if (series.value) {
        // The chart draws in once per dashboard, over its skeleton; the reveal
        // does the motion, so the chart itself starts drawn.
        auto *chart = makeRevenueWeekChart(*series.value, sevenDays, wide, 1.0, texts);
        const bool drawIn = !m_chartRevealStarted;
        auto *reveal = new ChartReveal(chart, drawIn);
        reveal->setObjectName(QStringLiteral("dashboardChartReveal"));
        // The skeleton is laid underneath only if the reveal will really run. With motion off, or
        // in a scope that skips entrances, the chart is there at once and has nothing to uncover.
        const bool plays = drawIn && !animationsDisabled() && !isInSkipEntranceScope(this);
        body = plays ? dashboardChartOverSkeleton(reveal) : reveal;
    } else if (series.error && !series.isLoading) {
        // The key is copied, so Retry reloads the series that failed even if the member has moved
        // on to another window by then.
        const QString key = m_seriesKey;
        body = dashboardFailure(series.error, texts, [c, key] { c->invalidate(salesSeriesProvider(key)); },
                                QStringLiteral("dashboardSeriesError"));
    } else {
        body = dashboardSkeleton(220);
    }
    // Chart, failure and skeleton share one height, so the card keeps its size as loading ends.
    body->setFixedHeight(220);
    const QString title = sevenDays ? pickText(texts, QStringLiteral("Doanh thu 7 ngày"), QStringLiteral("Revenue · 7 days"))
                                    : pickText(texts, QStringLiteral("Doanh thu 30 ngày"), QStringLiteral("30-day revenue"));
    // Built only for a new card: a kept card keeps its own pills.
    auto *pills = new QWidget;
    auto *row = new QHBoxLayout(pills);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The pills only write the shared toggle. The constructor's watch on it then moves the
    // subscription and queues the rebuild that redraws them.
    auto *week = new ChoicePill(pickText(texts, QStringLiteral("Tuần này"), QStringLiteral("This week")), sevenDays,
                                [c] { c->notifier(dashboardRangeToggleProvider).set(true); }, true);
    week->setObjectName(QStringLiteral("dashboardWeekPill"));
    auto *month = new ChoicePill(pickText(texts, QStringLiteral("Tháng"), QStringLiteral("Month")), !sevenDays,
                                 [c] { c->notifier(dashboardRangeToggleProvider).set(false); }, true);
    month->setObjectName(QStringLiteral("dashboardMonthPill"));
    row->addWidget(week);
    row->addWidget(month);

    ReportCardBox *card = dashboardCard(body, title, pills);
    card->setObjectName(QStringLiteral("dashboardRevenueCard"));
    // A card with a skeleton or failure is not kept, so the next rebuild makes a new one and does
    // not hold on to an outdated state.
    if (series.value) {
        m_keptRevenue = KeptPart{card, inputs};
        m_keptRevenueSeries = *series.value;
    }
    return card;
}

// Counts the open HR matters and returns null when there are none, which callers must check before
// adding the card or its spacing.
QWidget *DashboardScreen::buildHrCard()
{
    const AppLocalizations texts = appTextsOf(m_container);
    const QDate today = storeToday();
    const QDate first(today.year(), today.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    // A list still loading or failed counts as 0, so its row is left out until there is a value.
    const auto lengthOf = [](const auto &value) -> int { return value.value ? int(value.value->size()) : 0; };
    const int leave = lengthOf(m_container.read(leaveRequestsProvider(QStringLiteral("PENDING"))));
    // Reads by the month that followFlaggedMonth has set, which rebuild calls before any card is
    // built.
    const int flagged = lengthOf(m_container.read(flaggedClockInsProvider(m_flaggedMonth)));
    const AsyncValue<int> expiringValue = m_container.read(expiringDocsCountProvider);
    const int expiring = expiringValue.value.value_or(0);
    int drafts = 0;
    if (dashboardMaySeePayroll(m_container)) {
        const AsyncValue<QList<PayrollPeriod>> periods = m_container.read(payrollPeriodsProvider);
        if (periods.value) {
            for (const PayrollPeriod &p : *periods.value)
                drafts += p.status == u"DRAFT" ? 1 : 0;
        }
    }
    // The counts are never negative, so a sum of 0 means that each of them is 0.
    if (leave + flagged + expiring + drafts == 0)
        return nullptr;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<DashboardScreen> self(this);
    // Makes a tap action for a location. The location is copied into it, and both the screen and
    // the navigate hook are checked again at the time of the tap.
    const auto go = [self](const QString &location) {
        return [self, location] {
            if (self && self->m_settings.navigate)
                self->m_settings.navigate(location);
        };
    };
    // Adds a row only for a count of at least 1, so the card lists just what needs attention, in
    // the order of the calls below.
    const auto addRow = [&](const char *name, const char *icon, ChipTone tone, const QString &label, int count,
                            std::function<void()> action) {
        if (count < 1)
            return;
        auto *row = new HrAttentionRow(QLatin1String(icon), tone, label, count, std::move(action));
        row->setObjectName(QLatin1String(name));
        column->addWidget(row);
    };
    addRow("hrRowLeave", "calendar_month", ChipTone::primary,
           pickText(texts, QStringLiteral("Đơn nghỉ chờ duyệt"), QStringLiteral("Leave requests to review")), leave,
           go(QStringLiteral("/hr/leave")));
    // Starts as a plain jump to the attendance page and is replaced only when the user may operate
    // HR and the hook exists. The review then opens for the whole month, for example 1 to 30 June.
    std::function<void()> review = go(QStringLiteral("/hr/attendance"));
    if (dashboardMayOperateHr(m_container) && m_settings.openClockInReview) {
        review = [self, first, last] {
            if (self && self->m_settings.openClockInReview)
                self->m_settings.openClockInReview(self, first, last);
        };
    }
    addRow("hrRowClockIns", "warning", ChipTone::warning,
           pickText(texts, QStringLiteral("Lượt chấm công cần xem"), QStringLiteral("Clock-ins to review")), flagged,
           review);
    addRow("hrRowExpiring", "person_outline", ChipTone::destructive,
           pickText(texts, QStringLiteral("Hợp đồng/tài liệu sắp hết hạn"),
                    QStringLiteral("Contracts/documents expiring soon")),
           expiring, go(QStringLiteral("/hr/employees")));
    addRow("hrRowPayroll", "payments", ChipTone::success,
           pickText(texts, QStringLiteral("Kỳ lương chưa chốt"), QStringLiteral("Payroll periods not locked")), drafts,
           go(QStringLiteral("/hr/payroll")));
    ReportCardBox *card =
        dashboardCard(body, pickText(texts, QString::fromUtf8("Nhân sự — cần chú ý"), QString::fromUtf8("HR — needs attention")));
    card->setObjectName(QStringLiteral("dashboardHrCard"));
    return card;
}

// Takes the width inside the page's sides. Like the other kept parts, the card is reused when its
// orders, form and language are unchanged, so a new revenue figure alone does not rebuild it.
QWidget *DashboardScreen::buildRecentOrdersCard(int width)
{
    const AppLocalizations texts = appTextsOf(m_container);
    const AsyncValue<DashboardSummary> summary = m_container.read(dashboardSummaryProvider);
    // Of the width less the 20 px gap the left column gets two thirds, and the card's own sides
    // take 40: 920 gives 600 - 40 = 560 and a table, 919 gives 559 and plain rows.
    const bool table = 2 * (width - 20) / 3 - 40 >= kRecentOrdersTableFrom;
    const QString inputs = QStringLiteral("%1|%2").arg(table).arg(dashboardLanguageKey(texts));
    if (summary.value && m_keptRecent.widget && m_keptRecent.inputs == inputs
        && m_keptRecentOrders == summary.value->recentOrders)
        return dashboardTakeKept(m_keptRecent.widget, m_buildingPage);
    QPointer<DashboardScreen> self(this);
    auto *viewAll = new LinkButton(
        pickText(texts, QStringLiteral("Xem tất cả"), QStringLiteral("View all")),
        [self] {
            if (self && self->m_settings.navigate)
                self->m_settings.navigate(QStringLiteral("/orders"));
        },
        font(), palette::deepTeal);
    viewAll->setObjectName(QStringLiteral("dashboardViewAllOrders"));
    // The rows this page drew last, with where they stood: a row that was
    // there before does not settle in again.
    if (m_recentTracker)
        m_recentRows = m_recentTracker->state();
    QWidget *body = nullptr;
    // No summary means a skeleton, an empty list means the note; the tracker and rows are built
    // only when there is an order to show.
    if (!summary.value) {
        body = dashboardSkeleton(120);
    } else if (summary.value->recentOrders.isEmpty()) {
        body = emptyCardNote(pickText(texts, QStringLiteral("Chưa có đơn nào"), QStringLiteral("No orders yet")));
    } else {
        auto *rows = new QWidget;
        auto *column = new QVBoxLayout(rows);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (table) {
            auto *header = new QWidget;
            header->setObjectName(QStringLiteral("recentOrdersHeader"));
            auto *row = new QHBoxLayout(header);
            row->setContentsMargins(0, 0, 0, 8);
            row->setSpacing(0);
            // A width of 0 marks the one column that takes the remaining space; the others are
            // fixed. These widths have to fit those of the order rows beneath.
            const auto cell = [&](const QString &text, int w, Qt::Alignment align) {
                QLabel *label = dashboardPlainLabel(text, 11, 700, kDashboardMuted);
                label->setAlignment(align | Qt::AlignVCenter);
                if (w > 0)
                    label->setFixedWidth(w);
                row->addWidget(label, w > 0 ? 0 : 1);
            };
            cell(pickText(texts, QStringLiteral("Mã"), QStringLiteral("Code")), 64, Qt::AlignLeft);
            cell(pickText(texts, QStringLiteral("Món"), QStringLiteral("Items")), 0, Qt::AlignLeft);
            cell(pickText(texts, QStringLiteral("Bàn"), QStringLiteral("Table")), 90, Qt::AlignLeft);
            cell(pickText(texts, QStringLiteral("Tổng"), QStringLiteral("Total")), 110, Qt::AlignRight);
            row->addSpacing(12);
            cell(pickText(texts, QStringLiteral("Trạng thái"), QStringLiteral("Status")), 108, Qt::AlignRight);
            column->addWidget(header);
            column->addWidget(new HairlineDivider);
        }
        QStringList ids;
        bool firstRow = true;
        for (const RecentOrder &order : summary.value->recentOrders) {
            // The line goes in before each row but the first, so there is none after the last.
            if (!firstRow)
                column->addWidget(new HairlineDivider);
            firstRow = false;
            const QString id = QString::number(order.number);
            ids << id;
            std::function<void()> open;
            if (m_settings.openOrder) {
                const QPointer<DashboardScreen> self(this);
                const qint64 number = order.number;
                // The order number is copied, as the order itself belongs to a summary that may be
                // replaced before the tap.
                open = [self, number] {
                    if (self && self->m_settings.openOrder)
                        self->m_settings.openOrder(self, number);
                };
            }
            auto *settle = new SettleInRow(id, new RecentOrderRow(order, texts, table, std::move(open)), 8);
            settle->setObjectName(QStringLiteral("recentOrder-") + id);
            column->addWidget(settle);
        }
        auto *tracker = new NewRowsTracker({}, {}, rows);
        tracker->setObjectName(QStringLiteral("recentOrdersTracker"));
        // The earlier state goes in before the rows are set, so the tracker can tell new ids from
        // known ones. In the other order each rebuild would treat all rows as new. The result is
        // then stored for the next card.
        tracker->state() = m_recentRows;
        tracker->setRows(ids, QStringLiteral("tong-quan"));
        m_recentRows = tracker->state();
        m_recentTracker = tracker;
        body = tracker;
    }
    ReportCardBox *card =
        dashboardCard(body, pickText(texts, QStringLiteral("Đơn gần đây"), QStringLiteral("Recent orders")), viewAll);
    card->setObjectName(QStringLiteral("dashboardRecentOrders"));
    // The card is kept for an empty list too, but not while it shows a skeleton.
    if (summary.value) {
        m_keptRecent = KeptPart{card, inputs};
        m_keptRecentOrders = summary.value->recentOrders;
    }
    return card;
}

// Builds a complete page for the current width and data, swaps it for the old one, and then
// records which motions have been seen. Kept parts are taken out of the old page during the build,
// so the old page must still exist until the new one is finished.
void DashboardScreen::rebuild()
{
    // Cleared first, so a change that arrives while the page is being built can queue another
    // rebuild.
    m_rebuildPending = false;
    // Worked out on each rebuild: a dashboard left open past midnight or a
    // month's end follows the new day's window and month.
    followSeriesKey();
    followFlaggedMonth();
    const AppLocalizations texts = appTextsOf(m_container);
    const int width = this->width();
    // The width resizeEvent compares with, so it must be the one this page is really built for.
    m_builtWidth = width;
    const bool wide = width >= kDashboardWideFrom;
    const AsyncValue<DashboardSummary> summary = m_container.read(dashboardSummaryProvider);

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("dashboardPage"));
    // Must be set before the cards are built, as a kept part is given this page as its parent.
    m_buildingPage = page;
    auto *column = new QVBoxLayout(page);
    // The sides by width: 32 at 1000, 20 at 700 and 16 at 500.
    const int side = wide ? 32 : (width >= 600 ? 20 : 16);
    column->setContentsMargins(side, wide ? 22 : 16, side, 24);
    column->setSpacing(0);
    if (m_settings.ownerProfileBanner) {
        // The banner is optional twice over: the hook may be absent, and it may return null for no
        // banner.
        if (QWidget *banner = m_settings.ownerProfileBanner(m_container, page))
            column->addWidget(banner);
    }
    column->addWidget(buildKpiGrid(wide));
    column->addSpacing(16);

    // Low stock: its sentence with Retry when the list failed; nothing is
    // claimed healthy before the list has loaded.
    const AsyncValue<QList<LowStockEntry>> inventory = dashboardLowStockList().readIn(m_container);
    // A loaded list is shown even if a later reload failed; the failure sentence appears only when
    // there is no list at all.
    const auto lowStock = [&](bool compact, std::optional<double> columnWidth) -> QWidget * {
        if (inventory.value)
            return new LowStockCard(*inventory.value, texts, compact, columnWidth);
        QWidget *face = nullptr;
        if (inventory.error && !inventory.isLoading) {
            ProviderContainer *c = &m_container;
            face = dashboardFailure(inventory.error, texts, [c] { dashboardLowStockList().reloadIn(*c); },
                                    QStringLiteral("dashboardInventoryError"),
                                    pickText(texts, QStringLiteral("Bạn không có quyền xem kho."),
                                             QStringLiteral("You don't have permission to view the stock.")));
        } else {
            face = dashboardSkeleton(compact ? 60 : 160);
        }
        return dashboardCard(face, pickText(texts, QStringLiteral("Sắp hết hàng"), QStringLiteral("Running low")));
    };
    // After a failed summary the cards it feeds are left out: its sentence
    // with Retry stands under the tiles, and a skeleton would never end.
    const bool summaryFailed = !summary.value && summary.error && !summary.isLoading;
    const auto onShift = [&](bool withNext) -> QWidget * {
        if (summary.value)
            return new OnShiftCard(summary.value->onShift, texts,
                                   withNext ? summary.value->nextShift : std::optional<NextShift>());
        return dashboardCard(dashboardSkeleton(80), pickText(texts, QStringLiteral("Đang trong ca"), QStringLiteral("On shift")));
    };

    // Made before the branch because its place differs: above the recent orders in the wide form,
    // last in the narrow one.
    QWidget *hrCard = buildHrCard();
    if (wide) {
        auto *row = new QHBoxLayout;
        row->setSpacing(20);
        auto *left = new QVBoxLayout;
        left->setSpacing(16);
        left->addWidget(buildRevenueCard(true));
        if (hrCard)
            left->addWidget(hrCard);
        if (!summaryFailed)
            left->addWidget(buildRecentOrdersCard(width - 2 * side));
        left->addStretch(1);
        auto *right = new QVBoxLayout;
        right->setSpacing(16);
        // The right column's share after the sides and the gap: a page 984 wide gives (984 - 64 -
        // 20) / 3 = 300. It matches the 2 to 1 stretch set below.
        QWidget *stock = lowStock(false, double(width - 2 * side - 20) / 3);
        stock->setObjectName(QStringLiteral("dashboardLowStock"));
        right->addWidget(stock);
        if (!summaryFailed) {
            QWidget *shift = onShift(true);
            shift->setObjectName(QStringLiteral("dashboardOnShift"));
            right->addWidget(shift);
        }
        right->addStretch(1);
        row->addLayout(left, 2);
        row->addLayout(right, 1);
        column->addLayout(row);
    } else {
        // The narrow page is a single column and leaves out the recent orders card, which is built
        // only for the wide form.
        column->addWidget(buildRevenueCard(false));
        column->addSpacing(16);
        QWidget *stock = lowStock(true, std::nullopt);
        stock->setObjectName(QStringLiteral("dashboardLowStock"));
        column->addWidget(stock);
        if (!summaryFailed) {
            column->addSpacing(16);
            QWidget *shift = onShift(false);
            shift->setObjectName(QStringLiteral("dashboardOnShift"));
            column->addWidget(shift);
        }
        // The spacing is added together with the card, so a missing card leaves no double gap.
        if (hrCard) {
            column->addSpacing(16);
            column->addWidget(hrCard);
        }
    }
    column->addStretch(1);
    // The new page goes in before the old one leaves: the holder is laid out
    // once with the new page alone, so its height (and the place the owner
    // was reading) does not pass through that of an empty holder.
    QLayout *holderColumn = m_pageHolder->layout();
    // The list is taken before the new page is added; otherwise the new page would be removed with
    // the old ones.
    const QList<QWidget *> old = m_pageHolder->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    holderColumn->addWidget(page);
    // Shown now, not on the layout's queued show: a page still hidden
    // counts for nothing in the holder's height.
    if (m_pageHolder->isVisible())
        page->show();
    // The old page leaves the layout and is hidden at once, but deleted only when control is back
    // in the event loop, so code still running in one of its widgets can finish. Kept parts have
    // already moved and are not deleted with it.
    for (QWidget *previous : old) {
        holderColumn->removeWidget(previous);
        previous->hide();
        previous->deleteLater();
    }
    // The motions count as played once a page that holds them is on screen:
    // a page built before the first show (at its first size) leaves them
    // for the page that shows.
    if (isVisible()) {
        m_countUpStarted = m_countUpStarted || summary.value.has_value();
        // The entrance and the count-up belong to the same tiles, so they count as played
        // together. The chart has its own flag, since its series may load earlier or later.
        m_entrancePlayed = m_countUpStarted;
        m_chartRevealStarted =
            m_chartRevealStarted || m_container.read(salesSeriesProvider(m_seriesKey)).value.has_value();
    }
    // A page with skeletons or a failure does not count as seen, so the entrance is still to come
    // for the first real figures.
    if (summary.value)
        markSeenAfterFrame();
}

}  // namespace quoven
