/*
 * Shows the marketing events page: filter pills, search, a preview of live banners, the event
 * table and a month calendar with its legend. A loaded list enters through buildContent, gets the
 * saved answers laid over it and becomes m_events, from which makeContent builds everything below.
 * Filter and search changes rebuild only the table, a month change only the legend, and a new
 * width or a new saved answer the whole content. Rebuilds for width and saved answers are put off
 * to the next event loop turn and merged. Row actions run one at a time and end by invalidating
 * the list, which brings fresh data in by the same path.
 */
#include "support/ui/MarketingEventsScreen.h"

#include "ui/FriendlyAsyncSettings.h"
#include "ui/PageSearchFlag.h"
#include "ui/router/KeptChoice.h"
#include "ui/Layout.h"
#include "support/MarketingEventTexts.h"
#include "support/MarketingLog.h"
#include "support/MarketingRepository.h"
#include "support/ui/BannerPreview.h"
#include "support/ui/MarketingCalendar.h"
#include "support/ui/MarketingEventDialog.h"
#include "support/ui/MarketingEventRows.h"
#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "core/time/Clock.h"
#include "ui/AppCard.h"
#include "ui/AppDialog.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Folding.h"
#include "ui/NamedIcons.h"
#include "ui/PageRefresh.h"
#include "ui/SearchField.h"
#include "ui/dates/StoreTime.h"
#include "ui/theme/Palette.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

namespace {

QString eventsPick(const AppLocalizations &texts, const char *vi, const char *en)
{
    return pickText(texts, QString::fromUtf8(vi), QString::fromUtf8(en));
}

// Gives the store's day, the same value as storeToday(), so the calendar and the table agree on
// which day is today.
QDate eventsLocalToday()
{
    return storeToday();
}

// Finishes as soon as the list is marked stale; it does not wait for the new list, which reaches
// the page through the bound view.
QCoro::Task<> eventsScreenRefresh(ProviderContainer *container)
{
    container->invalidate(marketingEventsProvider);
    co_return;
}

// The sizes for one page width, in pixels. The table and calendar widths are worked out before any
// widget exists, because the choice between cards and rows depends on them.
struct EventsLayout
{
    int gutter;
    int content;
    bool narrow;
    // Depends on the content without its gutters, so it starts at a page width of 964, not 900.
    bool sideBySide;
    int tableWidth;
    int calendarWidth;
};

// A page of 1172 has gutters of 32 and content of 1108; after the gap of 20 the table gets 1088 *
// 688 / 1108 = 675 and the calendar 412, both rounded down. At 964 the table gets only 546 and
// falls back to cards although the page is wide. The table reaches 900 from a page width of 1534.
EventsLayout eventsLayoutFor(int width)
{
    EventsLayout l{};
    l.gutter = width >= 900 ? 32 : width >= 600 ? 24 : 16;
    // Stops at zero, so a width smaller than the two gutters does not give a negative content
    // width.
    l.content = std::max(0, width - 2 * l.gutter);
    l.narrow = width < 600;
    l.sideBySide = l.content >= 900;
    l.tableWidth = l.sideBySide ? (l.content - 20) * 688 / 1108 : l.content;
    l.calendarWidth = l.sideBySide ? (l.content - 20) * 420 / 1108 : l.content;
    return l;
}

QWidget *eventsEmptyState(const AppLocalizations &texts)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("marketing-events-empty"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 32, 0, 32);
    column->setSpacing(8);
    auto *icon = new QLabel;
    // The pixmap is drawn for the label's pixel ratio, which keeps the icon sharp on high-density
    // screens.
    icon->setPixmap(namedIconPixmap(QStringLiteral("campaign"), 36, palette::muted, icon->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel *message = plainLabel(eventsPick(texts, "Chưa có sự kiện", "No events yet"), 14, 400, palette::muted);
    message->setObjectName(QStringLiteral("marketing-events-empty-text"));
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    return box;
}


const KeptChoice keptMarketingFilter(QStringLiteral("marketing.filter"));
const KeptChoice keptMarketingMonth(QStringLiteral("marketing.month"));
}  // namespace

// The kept filter and month are restored before the view is made, because building the content
// reads both. The container is held by reference and is still used in the destructor, so it has to
// outlive the page.
MarketingEventsScreen::MarketingEventsScreen(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(settings)
    , m_focusedMonth(eventsLocalToday())
{
    setObjectName(QStringLiteral("marketing-events-screen"));
    // Rebuilt by a language switch: the status filter and the calendar's
    // month the owner chose stay.
    if (const QVariant kept = keptMarketingFilter.carryOver(this); kept.isValid())
        m_filter = kept.toString();
    if (const QVariant kept = keptMarketingMonth.carryOver(this); kept.isValid())
        m_focusedMonth = kept.toDate();
    const AppLocalizations texts = appTextsOf(container);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("marketing-events-scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    AsyncViewSettings viewSettings;
    viewSettings.fallbackErrorText = eventsPick(texts, "Đã có lỗi xảy ra", "Something went wrong");
    // The exception is left out on purpose of the wording: whatever failed, the owner reads the
    // same sentence.
    viewSettings.errorText = [texts](const std::exception_ptr &) -> std::optional<QString> {
        return eventsPick(texts, "Đã có lỗi xảy ra", "Something went wrong");
    };
    ProviderContainer *c = &m_container;
    viewSettings.onRetry = [c] { c->invalidate(marketingEventsProvider); };
    // Callbacks hold the page through a QPointer, which turns null when the page is destroyed, and
    // test it before they touch a member.
    const QPointer<MarketingEventsScreen> self(this);
    auto *view = asyncValueView<QList<MarketingEvent>>(
        container.read(marketingEventsProvider),
        [self](const QList<MarketingEvent> &events, bool) -> QWidget * {
            return self ? self->buildContent(events) : new QWidget;
        },
        loadViewSettings(texts, viewSettings));
    view->setObjectName(QStringLiteral("marketing-events-view"));
    // Ties the view to the provider, so that a reload after an invalidate comes back through
    // buildContent.
    bindAsyncValue(view, container, marketingEventsProvider);
    m_scroll->setWidget(view);

    if (m_settings.searchText) {
        m_sharedSearch = container.read(*m_settings.searchText);
        watch(this, container, *m_settings.searchText, [self](const QString &text) {
            // An unchanged text would give the same rows, so the table is not rebuilt for it.
            if (!self || text == self->m_sharedSearch)
                return;
            self->m_sharedSearch = text;
            self->rebuildTable();
        });
    }

    // A saved event's answer shows in the list before the list's reload
    // comes back; a dropped answer leaves the list as it was loaded.
    listenWhileAlive(this, container, marketingSavedEventsProvider, [self](quint64) {
        if (self)
            self->scheduleSavedEvents();
    });

    auto *refresh = new PageRefresh(container, [c]() { return eventsScreenRefresh(c); }, m_scroll);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(refresh);
    keepPageSearchOn();
}

MarketingEventsScreen::~MarketingEventsScreen()
{
    turnPageSearchOnAfterPage(m_container, m_settings.pageSearchActive);
}

void MarketingEventsScreen::keepPageSearchOn()
{
    turnPageSearchOn(m_container, m_settings.pageSearchActive);
}

int MarketingEventsScreen::availableWidth() const
{
    // The page's own width, not the viewport's: a scroll bar coming and going
    // must not flip the layout at a threshold.
    return std::max(width(), 320);
}

// Returns the search in trimmed, folded form whichever field it came from: the local text was
// folded when typed, the shared one is folded here. The limit of 600 must stay equal to the one
// behind EventsLayout::narrow, or the table would filter by a field that is not the one on show.
QString MarketingEventsScreen::activeSearch() const
{
    if (availableWidth() < 600)
        return m_localSearch;
    return foldVietnamese(m_sharedSearch.trimmed());
}

// Only the table uses this filtered list. The banner preview, calendar and legend read m_events
// and so ignore the pills and the search.
QList<MarketingEvent> MarketingEventsScreen::shownEvents() const
{
    return filterMarketingEvents(m_events, m_filter, activeSearch(), storeToday());
}

// The pills sit outside the table's holder and survive this call, so their selected state is
// changed in place and only the table is built again.
void MarketingEventsScreen::setFilter(const QString &filter)
{
    m_filter = filter;
    keptMarketingFilter.keep(this, filter);
    // Pills are matched to codes by position, so this order has to be the same as that of the
    // filters array in makeContent.
    static const QStringList keys{QStringLiteral("ALL"), QStringLiteral("ONGOING"), QStringLiteral("UPCOMING"),
                                  QStringLiteral("ENDED")};
    for (qsizetype i = 0; i < m_pills.size() && i < keys.size(); ++i)
        if (m_pills.at(i))
            m_pills.at(i)->setSelected(keys.at(i) == m_filter);
    rebuildTable();
}

void MarketingEventsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scheduleRebuild();
}

void MarketingEventsScreen::scheduleRebuild()
{
    // A drag sends many resize events; the flag turns those of one turn into a single rebuild.
    // Without content there is nothing to redo, as the first build reads the width of that moment.
    if (m_rebuildScheduled || !m_content)
        return;
    m_rebuildScheduled = true;
    const QPointer<MarketingEventsScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // Cleared before the rebuild, so a resize that happens during it can schedule the next
        // one.
        self->m_rebuildScheduled = false;
        // A change in height alone, or between two widths below the 320 floor, leaves the built
        // width as it was and costs nothing.
        if (self->availableWidth() != self->m_builtWidth)
            self->rebuild();
    });
}

// Replaces what is inside the holder and keeps the holder itself, because that is the widget the
// async view was given. It works from the current m_events and loads nothing.
void MarketingEventsScreen::rebuild()
{
    if (!m_content)
        return;
    QLayout *layout = m_content->layout();
    clearLayoutWidgets(layout);
    layout->addWidget(makeContent());
}

// Lays the saved answers for the current store over a loaded list and returns the result; the list
// passed in is not changed.
QList<MarketingEvent> MarketingEventsScreen::withSavedEvents(const QList<MarketingEvent> &listed) const
{
    return m_container.notifier(marketingSavedEventsProvider)
        .shownOver(m_container.read(currentStoreIdProvider), listed);
}

void MarketingEventsScreen::scheduleSavedEvents()
{
    if (m_savedScheduled)
        return;
    m_savedScheduled = true;
    // On the next turn: the answer that a reload's own list replaces is
    // dropped just before that list arrives, and the page is built once.
    const QPointer<MarketingEventsScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->m_savedScheduled = false;
        // With no content yet there is nothing to update: buildContent lays the saved events over
        // the list itself.
        if (!self->m_content)
            return;
        // Starts from m_listed, the list as loaded, and not from m_events. Otherwise an answer
        // that has since been dropped would stay in the list for good.
        QList<MarketingEvent> shown = self->withSavedEvents(self->m_listed);
        // An equal list ends here, which spares the page a rebuild when the saved answers change
        // nothing on show.
        if (shown == self->m_events)
            return;
        self->m_events = std::move(shown);
        self->rebuild();
    });
}

// Called by the async view for loaded data. Both lists must be set before makeContent runs, since
// the preview, calendar, table and legend all read m_events.
QWidget *MarketingEventsScreen::buildContent(const QList<MarketingEvent> &events)
{
    m_listed = events;
    m_events = withSavedEvents(events);
    auto *holder = new QWidget;
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(makeContent());
    m_content = holder;
    const QPointer<MarketingEventsScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->keepPageSearchOn();
    });
    return holder;
}

QWidget *MarketingEventsScreen::makeContent()
{
    const AppLocalizations texts = appTextsOf(m_container);
    const int width = availableWidth();
    // Remembered so that scheduleRebuild can tell a real change of width from other resizes.
    m_builtWidth = width;
    const EventsLayout l = eventsLayoutFor(width);
    // Kept in a member because a filter or search change rebuilds the table later, without working
    // out the layout again.
    m_tableWidth = l.tableWidth;
    const QPointer<MarketingEventsScreen> self(this);
    ProviderContainer *c = &m_container;

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("marketing-events-content"));
    content->setProperty("gutter", l.gutter);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(l.gutter, 16, l.gutter, 24);
    column->setSpacing(16);

    // Toolbar.
    auto *toolbar = new QHBoxLayout;
    toolbar->setSpacing(12);
    auto *chips = new QWidget;
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    // The old pills belong to content that is being replaced; left in the list, they would shift
    // the positions setFilter relies on.
    m_pills.clear();
    const std::pair<const char *, std::pair<const char *, const char *>> filters[] = {
        {"ALL", {"Tất cả", "All"}},
        {"ONGOING", {"Đang chạy", "Running"}},
        {"UPCOMING", {"Sắp diễn ra", "Upcoming"}},
        {"ENDED", {"Đã kết thúc", "Ended"}},
    };
    for (const auto &[key, label] : filters) {
        const QString code = QString::fromLatin1(key);
        // The selected pill is derived from m_filter, so the choice survives a rebuild of the
        // whole content.
        auto *pill = new ChoicePill(eventsPick(texts, label.first, label.second), code == m_filter, [self, code] {
            if (self)
                self->setFilter(code);
        }, true);
        pill->setObjectName(QStringLiteral("marketing-filter-") + code);
        m_pills.append(pill);
        chipRow->addWidget(pill);
    }
    chipRow->addStretch(1);
    toolbar->addWidget(new ChipBar(chips, palette::pageBackground), 1);
    auto *create = new PrimaryButton(l.sideBySide ? eventsPick(texts, "Tạo khuyến mãi", "Create promotion")
                                                  : eventsPick(texts, "Tạo", "Create"),
                                     [self, c] {
                                         if (!self)
                                             return;
                                         QWidget *context = self;
                                         runDetached([context, c]() {
                                                         // An empty optional opens the dialog for a new
                                                         // event; the edit paths pass the chosen event
                                                         // instead.
                                                         return showMarketingEventDialog(context, *c, std::nullopt);
                                                     },
                                                     QStringLiteral("[marketing] create promotion"));
                                     });
    create->setObjectName(QStringLiteral("marketing-create"));
    toolbar->addWidget(create);
    column->addLayout(toolbar);

    // Only a narrow page has its own search field; wider ones filter by the shared search text.
    if (l.narrow) {
        SearchField::Settings search;
        search.placeholder = eventsPick(texts, "Tìm theo tên sự kiện...", "Search by event name...");
        // The text is put back as it was typed, not in its folded form, so a rebuild does not
        // change what the owner sees in the field.
        search.text = m_localSearchText;
        search.onChanged = [self](const QString &text) {
            if (!self)
                return;
            self->m_localSearchText = text;
            self->m_localSearch = foldVietnamese(text.trimmed());
            // Only the table is rebuilt, so the field being typed in stays in place.
            self->rebuildTable();
        };
        auto *field = new SearchField(search);
        field->setObjectName(QStringLiteral("marketing-events-search"));
        column->addWidget(field);
    }

    // What customers see now, on the store's clock.
    const QDateTime now = appClock().now();
    column->addWidget(bannerPreviewCard(texts, liveBannerEvents(m_events, now), outsideHoursCount(m_events, now),
                                        l.content, m_bannerIndex));

    auto *tableHolder = new QWidget;
    tableHolder->setObjectName(QStringLiteral("marketing-events-table-holder"));
    auto *tableLayout = new QVBoxLayout(tableHolder);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    m_tableHolder = tableHolder;
    // From 600 the rows share one card. Below that marketingEventsTable draws a card for each
    // event, and a frame round them all would be a card within a card.
    QWidget *tableCard = l.tableWidth >= 600 ? static_cast<QWidget *>(new AppCard(tableHolder, QMargins(4, 4, 4, 4)))
                                             : tableHolder;

    // The calendar card: title, month grid, legend.
    auto *calendarBody = new QWidget;
    auto *calendarColumn = new QVBoxLayout(calendarBody);
    calendarColumn->setContentsMargins(0, 0, 0, 0);
    calendarColumn->setSpacing(10);
    calendarColumn->addWidget(plainLabel(eventsPick(texts, "Lịch chương trình", "Programme calendar"), 15, 700, palette::ink));
    MarketingCalendarView::Settings calendar;
    calendar.texts = texts;
    calendar.entries = calendarEntriesFor(m_events, storeToday(), eventsLocalToday());
    calendar.focusedMonth = m_focusedMonth;
    calendar.localToday = eventsLocalToday();
    calendar.sideBySide = l.sideBySide;
    // The calendar is told a width 32 less than its card's: a card of 412 leaves it 380.
    calendar.width = l.calendarWidth - 32;
    calendar.onOpen = [self, c](const MarketingEvent &event) {
        if (!self)
            return;
        QWidget *context = self;
        // Copies the event, so the dialog task does not depend on a reference that is only good
        // during the callback.
        const std::optional<MarketingEvent> opened = event;
        runDetached([context, c, opened]() { return showMarketingEventDialog(context, *c, opened); },
                    QStringLiteral("[marketing] edit promotion from the calendar"));
    };
    // The month is stored twice: in the member, for the next rebuild of the content, and in the
    // kept choice, for a page rebuilt by a language switch. The calendar has already turned its
    // page, so only the legend has to follow.
    calendar.onPageChanged = [self](const QDate &month) {
        if (!self)
            return;
        self->m_focusedMonth = month;
        keptMarketingMonth.keep(self, month);
        self->rebuildLegend();
    };
    calendarColumn->addWidget(new MarketingCalendarView(calendar));
    auto *legend = new QWidget;
    legend->setObjectName(QStringLiteral("marketing-calendar-legend"));
    auto *legendLayout = new QVBoxLayout(legend);
    legendLayout->setContentsMargins(0, 0, 0, 0);
    m_legendHolder = legend;
    calendarColumn->addWidget(legend);
    auto *calendarCard = new AppCard(calendarBody);
    calendarCard->setObjectName(QStringLiteral("marketing-calendar-card"));

    if (l.sideBySide) {
        auto *row = new QHBoxLayout;
        row->setSpacing(20);
        // The stretch factors and the gap of 20 are those of eventsLayoutFor. If they drift apart,
        // the table is built for a width it does not get. Top alignment keeps the shorter card at
        // its own height.
        row->addWidget(tableCard, 688, Qt::AlignTop);
        row->addWidget(calendarCard, 420, Qt::AlignTop);
        column->addLayout(row);
    } else {
        column->addWidget(tableCard);
        column->addWidget(calendarCard);
    }
    column->addStretch(1);
    // Both calls fill holders that were created above, so they have to come after m_tableHolder
    // and m_legendHolder are set.
    rebuildTable();
    rebuildLegend();
    return content;
}

// Empties the holder and fills it again from the filtered events, with fresh callbacks for the
// rows. Does nothing before the content has been built.
void MarketingEventsScreen::rebuildTable()
{
    if (!m_tableHolder)
        return;
    QLayout *layout = m_tableHolder->layout();
    clearLayoutWidgets(layout);
    const AppLocalizations texts = appTextsOf(m_container);
    const QList<MarketingEvent> shown = shownEvents();
    // The same empty state stands for a store without events and for a filter or search that
    // matches none.
    if (shown.isEmpty()) {
        layout->addWidget(eventsEmptyState(texts));
        return;
    }
    const QPointer<MarketingEventsScreen> self(this);
    ProviderContainer *c = &m_container;
    EventRowActions actions;
    // The duplicate and delete buttons take the store and repository as they
    // were when the row was built; the switch reads them when it is used.
    const QString storeId = m_container.read(currentStoreIdProvider);
    const std::shared_ptr<MarketingRepository> repository = m_container.read(marketingRepositoryProvider);
    actions.edit = [self, c](const MarketingEvent &event) {
        if (!self)
            return;
        QWidget *context = self;
        const std::optional<MarketingEvent> opened = event;
        runDetached([context, c, opened]() { return showMarketingEventDialog(context, *c, opened); },
                    QStringLiteral("[marketing] edit promotion"));
    };
    actions.duplicate = [self, storeId, repository](const MarketingEvent &event) {
        // The id is copied out, because the request may still be running after the row and its
        // event are gone. The captured shared pointer keeps the repository alive for the same
        // reason.
        const QString id = event.id;
        if (self)
            self->runEventAction([repository, storeId, id]() { return repository->duplicateMarketingEvent(storeId, id); });
    };
    actions.remove = [self, storeId, repository](const MarketingEvent &event) {
        const QString id = event.id;
        if (self)
            self->runEventAction([repository, storeId, id]() { return repository->deleteMarketingEvent(storeId, id); });
    };
    actions.toggle = [self, c](const MarketingEvent &event, bool on) {
        if (!self)
            return;
        const QString store = c->read(currentStoreIdProvider);
        const std::shared_ptr<MarketingRepository> repo = c->read(marketingRepositoryProvider);
        const QString id = event.id;
        // The switch sends one of two statuses, so a draft that is switched on becomes ACTIVE, and
        // switching it off again gives DISABLED, not a draft.
        const QString status = on ? QStringLiteral("ACTIVE") : QStringLiteral("DISABLED");
        self->runEventAction([repo, store, id, status]() { return repo->setMarketingEventStatus(store, id, status); });
    };
    actions.usageInfo = [self] {
        if (self)
            self->openUsageInfo();
    };
    layout->addWidget(marketingEventsTable(texts, shown, m_tableWidth, storeToday(), actions));
}

void MarketingEventsScreen::rebuildLegend()
{
    if (!m_legendHolder)
        return;
    QLayout *layout = m_legendHolder->layout();
    clearLayoutWidgets(layout);
    // Takes its events from the whole list for the month on show, so the pills do not thin out the
    // legend.
    const QList<MarketingEvent> kept = monthEventLegend(m_events, m_focusedMonth, eventsLocalToday());
    if (kept.isEmpty())
        return;
    auto *flow = new QWidget;
    flow->setObjectName(QStringLiteral("marketing-calendar-legend-entries"));
    auto *grid = new QGridLayout(flow);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    // An entry is at most 180 wide with a gap of 12, hence 192 for each. A width of 380 gives one
    // entry a line, 384 gives two; the lower bound of one also keeps the divisions below from
    // dividing by zero.
    const int perLine = std::max(1, (m_legendHolder->width() > 0 ? m_legendHolder->width() : 320) / 192);
    const QDate day = storeToday();
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const MarketingEvent &event = kept.at(i);
        auto *entry = new QWidget;
        entry->setObjectName(QStringLiteral("marketing-legend-") + event.id);
        entry->setMaximumWidth(180);
        auto *row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto *dot = new QLabel;
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;")
                               .arg(eventPhaseColour(eventPhase(event, day)).name()));
        row->addWidget(dot);
        QLabel *name = plainLabel(event.name, 12.5, 500, palette::ink);
        name->setMinimumWidth(1);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // 166 is what the 180 px entry has left after the 8 px dot and the 6 px gap. The tooltip
        // holds the full name.
        name->setText(name->fontMetrics().elidedText(event.name, Qt::ElideRight, 166));
        name->setToolTip(event.name);
        row->addWidget(name, 1);
        grid->addWidget(entry, int(i / perLine), int(i % perLine));
    }
    layout->addWidget(flow);
}

// Opens a short explanation under the same question that the info button shows as its tooltip. It
// can also be closed by pressing outside it.
void MarketingEventsScreen::openUsageInfo()
{
    const AppLocalizations texts = appTextsOf(m_container);
    AppDialogOptions options;
    options.barrierDismissible = true;
    openAppDialog(
        this,
        [texts](DialogRoute &route) -> QWidget * {
            QLabel *body = plainLabel(
                eventsPick(texts,
                           "Khuyến mãi giới hạn lượt: đơn bị huỷ khi quán chưa từng nhận thì được trả lại lượt — con "
                           "số có thể giảm.",
                           "Limited vouchers: if an order is cancelled before the store ever accepts it, its use is "
                           "returned, so this number can go down."),
                14, 400, palette::ink);
            body->setWordWrap(true);
            auto *close = new SecondaryButton(eventsPick(texts, "Đóng", "Close"), [&route] { route.dismiss(); });
            close->setObjectName(QStringLiteral("marketing-usage-info-close"));
            close->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            AppDialog::Settings settings;
            settings.title = eventsPick(texts, "Vì sao lượt dùng có thể giảm?", "Why can the use count go down?");
            settings.content = body;
            settings.actions = {close};
            settings.maxWidth = 380;
            auto *dialog = new AppDialog(settings);
            dialog->setObjectName(QStringLiteral("marketing-usage-info-dialog"));
            return dialog;
        },
        options);
}

// Starts a duplicate, delete or status change unless one is still running. A press during that
// time is dropped, not queued; eventActionFlow clears the flag again on each way out.
void MarketingEventsScreen::runEventAction(std::function<QCoro::Task<>()> action)
{
    if (m_busy)
        return;
    m_busy = true;
    const QPointer<MarketingEventsScreen> self(this);
    ProviderContainer *c = &m_container;
    runDetached([self, c, action]() { return eventActionFlow(self, c, action); },
                QStringLiteral("[marketing] row action"));
}

// Takes the page as a QPointer and the container as a pointer, because the page may be closed
// while the request runs. The action still finishes then, and only the parts that need the page
// are left out.
QCoro::Task<> MarketingEventsScreen::eventActionFlow(QPointer<MarketingEventsScreen> self, ProviderContainer *container,
                                                     std::function<QCoro::Task<>()> action)
{
    const AppLocalizations texts = appTextsOf(*container);
    // Taken before the wait; once the token has expired the container is gone and must not be
    // touched.
    const std::weak_ptr<bool> alive = container->aliveToken();
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        // C++ does not allow co_await inside a catch block, so the failure is stored here and its
        // dialog is awaited further down.
        failure = std::current_exception();
    }
    if (failure) {
        qCDebug(lcMarketing).noquote() << "[marketing] thao tác trên sự kiện thất bại";
        if (self) {
            try {
                // Built before the co_await: GCC 12 may destroy the
                // temporaries of a co_await expression twice.
                QCoro::Task<> shown = showResultDialog(self.data(), texts, false, friendlyError(failure, texts));
                co_await shown;
            } catch (...) {
                // The list is still reloaded and the page freed for the next
                // action before the failure goes on.
                if (self)
                    self->m_busy = false;
                if (!alive.expired())
                    container->invalidate(marketingEventsProvider);
                throw;
            }
        }
    }
    // Reached after the result dialog's task has finished, so a failed action keeps the page busy
    // until then.
    if (self)
        self->m_busy = false;
    // The list is reloaded after a failure as well, so rows and switches are built again from
    // loaded data and not from what was pressed.
    if (!alive.expired())
        container->invalidate(marketingEventsProvider);
}

}  // namespace quoven
