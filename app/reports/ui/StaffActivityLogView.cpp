/*
 * Shows one loaded activity log as a list the user can filter. The constructor builds the widgets,
 * lets applyWidth pick the narrow or wide layout, then has applyFilters hand the list the indexes
 * of the rows that pass. A change of kind, staff name or own search text is stored, brought in
 * line with its control and reported through choicesChanged; the shared search only filters. Rows,
 * search entries and filter results all name an activity by its index in m_log, which stays the
 * same for the life of the view.
 */
#include "reports/ui/StaffActivityLogView.h"

#include "reports/ActivityDescriptions.h"
#include "reports/ui/ActivityCapNotice.h"
#include "reports/ui/ActivityDetailDialog.h"
#include "ui/AppComboBox.h"
#include "ui/ChipBar.h"
#include "ui/ChoicePill.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/Folding.h"
#include "ui/Layout.h"
#include "ui/SearchField.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

namespace {

constexpr int activityNarrowBelow = 600;
constexpr int activityStaffSelectWidth = 220;
const QColor activityReloadAmber{0xB4, 0x53, 0x09};

// Steps at 600 and 900 px: 599 gives 16, 600 gives 24 and 900 gives 32. The lower step is also
// activityNarrowBelow, so gutter and layout change at the same width.
int activityGutterFor(int width)
{
    return width >= 900 ? 32 : width >= 600 ? 24 : 16;
}

}  // namespace

// A null log becomes an empty one, so the other methods can dereference m_log without a check.
StaffActivityLogView::StaffActivityLogView(std::shared_ptr<const StaffActivityLog> log, AppLocalizations texts,
                                           Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_log(log ? std::move(log) : std::make_shared<const StaffActivityLog>())
    , m_texts(std::move(texts))
    , m_settings(std::move(settings))
    , m_rows(std::make_shared<std::vector<ActivityLogList::Row>>())
{
    setObjectName(QStringLiteral("activity-log"));
    const QString lang = language();
    const AppLocalizations &t = m_texts;
    const QList<StaffActivity> &activities = m_log->activities;

    makeRows();
    // Trimmed before folding, so a text of blanks counts as no search.
    m_ownSearch = foldVietnamese(m_settings.choices.ownSearchText.trimmed());
    m_sharedSearch = foldVietnamese(m_settings.sharedSearch.trimmed());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_reloadNote = plainLabel(pickText(t, QStringLiteral("Mất kết nối. Đang thử lại…"), QStringLiteral("Connection lost. Retrying…")),
                              12, 600, activityReloadAmber);
    m_reloadNote->setObjectName(QStringLiteral("activity-reload-note"));
    m_reloadNote->setContentsMargins(16, 8, 16, 0);
    m_reloadNote->setVisible(m_settings.reloadFailed);
    column->addWidget(m_reloadNote);

    m_padding = new QWidget;
    m_filters = new QVBoxLayout(m_padding);
    m_filters->setContentsMargins(16, 20, 16, 16);
    m_filters->setSpacing(10);

    m_pillRow = new QWidget;
    m_pillRow->setObjectName(QStringLiteral("activity-kind-pills"));
    m_pillLayout = new QHBoxLayout(m_pillRow);
    m_pillLayout->setContentsMargins(0, 0, 0, 0);
    m_pillLayout->setSpacing(10);
    buildPills();
    m_filters->addWidget(new ChipBar(m_pillRow));

    auto *controls = new QVBoxLayout;
    m_controls = controls;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(8);
    SearchField::Settings search;
    search.placeholder = pickText(t, QStringLiteral("Tìm theo đối tượng..."), QStringLiteral("Search by resource..."));
    search.text = m_settings.choices.ownSearchText;
    // The callbacks reach the view through a QPointer, which turns null when the view is
    // destroyed; a late call then does nothing.
    const QPointer<StaffActivityLogView> self(this);
    search.onChanged = [self](const QString &text) {
        if (self)
            self->setOwnSearchText(text);
    };
    m_search = new SearchField(search);
    m_search->setObjectName(QStringLiteral("activity-search"));
    controls->addWidget(m_search);

    AppComboBox::Settings staff;
    // The empty name stands for all staff: applyFilters skips the name test when staffName is
    // empty.
    staff.items.append({QString(), pickText(t, QStringLiteral("Tất cả nhân viên"), QStringLiteral("All staff"))});
    for (const QString &name : activityStaffChoices(activities))
        staff.items.append({name, name});
    staff.selected = m_settings.choices.staffName;
    staff.onChanged = [self](const QVariant &value) {
        if (self)
            self->setStaffName(value.toString());
    };
    m_staff = new AppComboBox(staff);
    m_staff->setObjectName(QStringLiteral("activity-staff"));
    controls->addWidget(m_staff, 0, Qt::AlignLeft);
    m_filters->addLayout(controls);

    // On a complete reply m_capNotice stays null, so callers of capNotice() must check it.
    if (m_log->truncated) {
        m_capNotice = new ActivityCapNotice(activities.size(), t);
        m_filters->addWidget(m_capNotice);
    }
    column->addWidget(m_padding);

    // The list reports a row by its source index into the log, not by its place on screen, so
    // opening a row stays right whatever the filters hide.
    m_list = new ActivityLogList(
        [lang](ActCat kind) { return activityKindLabel(kind, lang); },
        [self](int source) {
            if (self)
                self->open(source);
        });
    m_list->setRows(m_rows, lineMaker());
    column->addWidget(m_list, 1);
    m_empty = new EmptyState(pickText(t, QStringLiteral("Không có hoạt động"), QStringLiteral("No activity")),
                             AppIcon::history);
    m_empty->setObjectName(QStringLiteral("activity-empty"));
    // The list and the empty state have the same stretch; applyFilters shows just one of them, and
    // that one fills the space below the filters.
    column->addWidget(m_empty, 1);

    // Width goes first because activeSearch, which applyFilters reads, depends on m_narrow. This
    // first call also replaces the pills made above and does not filter by itself. The width may
    // still change once the view is laid out; resizeEvent then follows it.
    applyWidth(width());
    applyFilters();
    if (m_settings.scrollOffset > 0)
        m_list->restoreScrollOffset(m_settings.scrollOffset);
    // The folded search probes wait until the rows are on screen; a search
    // before then makes them at once.
    m_list->afterNextPaint([self] {
        if (self)
            self->ensureEntries();
    });
}

void StaffActivityLogView::makeRows()
{
    // Every row's kind is told once per reply; its text is made once per
    // reply (and span) when the list first measures or paints the row, so
    // filtering only compares.
    const QList<StaffActivity> &activities = m_log->activities;
    // Built as a new vector and then swapped in, because the list was handed the former one by
    // shared pointer. Row i must keep source i: applyFilters reads m_rows, m_log->activities and
    // m_entries with one index.
    auto rows = std::make_shared<std::vector<ActivityLogList::Row>>();
    rows->reserve(size_t(activities.size()));
    for (qsizetype i = 0; i < activities.size(); ++i)
        rows->push_back({int(i), activityKindOf(activities.at(i))});
    m_rows = std::move(rows);
}

// Language and span are captured by value, so a maker keeps writing times for the span it was made
// with; a new span needs a new maker.
ActivityLogList::LineMaker StaffActivityLogView::lineMaker() const
{
    // The maker shares the log rather than reading it through the view.
    return [log = m_log, lang = language(), multiDay = m_settings.multiDay](int source) {
        return source >= 0 && source < log->activities.size()
            ? activityLineText(log->activities.at(source), lang, multiDay)
            : QString();
    };
}

void StaffActivityLogView::ensureEntries()
{
    // The folded search probes are made when first needed (or once the list
    // is on screen), so the first paint does not wait for them.
    if (m_entries.size() == size_t(m_log->activities.size()))
        return;
    // Entries follow the order of the log, so entry i belongs to row i. They are made without the
    // span, which is why setMultiDay can leave them alone.
    ActivitySearchIndexer indexer(language());
    m_entries.clear();
    m_entries.reserve(size_t(m_log->activities.size()));
    for (const StaffActivity &activity : m_log->activities)
        m_entries.push_back(indexer.entryFor(activity));
}

// The page calls this after each value it receives, so an unchanged span must return early to
// leave the list untouched.
void StaffActivityLogView::setMultiDay(bool multiDay)
{
    if (multiDay == m_settings.multiDay)
        return;
    m_settings.multiDay = multiDay;
    makeRows();
    m_list->setRows(m_rows, lineMaker());
    applyFilters();
}

QString StaffActivityLogView::language() const
{
    return m_texts.isVietnamese() ? QStringLiteral("vi") : QStringLiteral("en");
}

// Pills are made anew rather than adjusted because a ChoicePill takes m_narrow in its constructor.
// "All" has to stay first, since setKind treats index 0 as no kind.
void StaffActivityLogView::buildPills()
{
    clearLayoutWidgets(m_pillLayout);
    m_pills.clear();
    const QString lang = language();
    const QPointer<StaffActivityLogView> self(this);
    auto *all = new ChoicePill(
        pickText(m_texts, QStringLiteral("Tất cả"), QStringLiteral("All")), !m_settings.choices.kind,
        [self] {
            if (self)
                self->setKind(std::nullopt);
        },
        m_narrow);
    all->setObjectName(QStringLiteral("activity-kind-all"));
    m_pillLayout->addWidget(all);
    m_pills.append(all);
    // This order must follow the numbers of ActCat: setKind selects pill i for the kind numbered i
    // - 1, so kind number 2 has to be at index 3.
    for (ActCat kind : {ActCat::order, ActCat::menu, ActCat::inventory, ActCat::staff}) {
        auto *pill = new ChoicePill(
            activityKindLabel(kind, lang), m_settings.choices.kind == kind,
            [self, kind] {
                if (self)
                    self->setKind(kind);
            },
            m_narrow);
        pill->setObjectName(QStringLiteral("activity-kind-%1").arg(int(kind)));
        m_pillLayout->addWidget(pill);
        m_pills.append(pill);
    }
    m_pillRow->adjustSize();
}

QList<ChoicePill *> StaffActivityLogView::kindPills() const
{
    QList<ChoicePill *> pills;
    for (const QPointer<ChoicePill> &pill : m_pills) {
        if (pill)
            pills.append(pill);
    }
    return pills;
}

// This can run inside a pill's own callback, so the pills are updated in place; buildPills would
// clear away the one just clicked.
void StaffActivityLogView::setKind(std::optional<ActCat> kind)
{
    if (kind == m_settings.choices.kind)
        return;
    m_settings.choices.kind = kind;
    for (qsizetype i = 0; i < m_pills.size(); ++i) {
        // With kind number 1 only index 2 is selected; with no kind only index 0 is.
        if (m_pills.at(i))
            m_pills.at(i)->setSelected(i == 0 ? !kind : (kind && int(*kind) == i - 1));
    }
    applyFilters();
    choicesChanged();
}

void StaffActivityLogView::setStaffName(const QString &name)
{
    if (name == m_settings.choices.staffName)
        return;
    // Stored before the select is touched: if setSelected calls back into this method, the test
    // above ends the round trip.
    m_settings.choices.staffName = name;
    if (m_staff->selected().toString() != name)
        m_staff->setSelected(name);
    applyFilters();
    choicesChanged();
}

// Compares the text as typed, so an added trailing space is still kept and reported although the
// folded search stays the same.
void StaffActivityLogView::setOwnSearchText(const QString &text)
{
    if (text == m_settings.choices.ownSearchText)
        return;
    m_settings.choices.ownSearchText = text;
    m_ownSearch = foldVietnamese(text.trimmed());
    if (m_search->text() != text)
        m_search->setText(text);
    // On a wide view this text does not filter; it is kept until applyWidth turns the view narrow.
    if (m_narrow)
        applyFilters();
    choicesChanged();
}

// Compares folded texts, so a trailing space typed in the shell does not filter again. On a narrow
// view the text is only stored, for when the view becomes wide.
void StaffActivityLogView::setSharedSearch(const QString &text)
{
    const QString folded = foldVietnamese(text.trimmed());
    if (folded == m_sharedSearch)
        return;
    m_sharedSearch = folded;
    if (!m_narrow)
        applyFilters();
}

QString StaffActivityLogView::activeSearch() const
{
    return m_narrow ? m_ownSearch : m_sharedSearch;
}

QList<StaffActivity> StaffActivityLogView::shownActivities() const
{
    QList<StaffActivity> shown;
    for (int i = 0; i < m_list->rowCount(); ++i)
        shown.append(m_log->activities.at(m_list->rowAt(i).source));
    return shown;
}

// A row must pass all filters that are set. With a kind found only at rows 0 and 3 and nothing
// else set, the list is handed 0 and 3, in log order.
void StaffActivityLogView::applyFilters()
{
    ActivityLogFilter filter;
    filter.kind = m_settings.choices.kind;
    filter.staffName = m_settings.choices.staffName;
    filter.search = activeSearch();
    // Must come before the loop, which reads m_entries by row index; without a search the entries
    // are not needed.
    if (!filter.search.isEmpty())
        ensureEntries();
    const QList<StaffActivity> &activities = m_log->activities;
    QList<int> shown;
    shown.reserve(activities.size());
    for (size_t i = 0; i < m_rows->size(); ++i) {
        if (filter.kind && (*m_rows)[i].kind != *filter.kind)
            continue;
        if (!filter.staffName.isEmpty() && activities.at(qsizetype(i)).staffName != filter.staffName)
            continue;
        if (!filter.search.isEmpty() && !activityEntryPasses(m_entries[i], filter))
            continue;
        shown.append(int(i));
    }
    // Read before the move, after which the contents of shown can no longer be relied on.
    const bool any = !shown.isEmpty();
    m_list->setShown(std::move(shown));
    m_list->setVisible(any);
    m_empty->setVisible(!any);
}

// Hands over all the choices, not just the changed one, so the receiver can replace its whole
// copy.
void StaffActivityLogView::choicesChanged()
{
    if (m_settings.onChoicesChanged)
        m_settings.onChoicesChanged(m_settings.choices);
}

// The gutter follows each resize; the rest runs only on the first call or when the width crosses
// 600 px.
void StaffActivityLogView::applyWidth(int width)
{
    const bool narrow = width < activityNarrowBelow;
    const int gutter = activityGutterFor(width);
    m_filters->setContentsMargins(gutter, 20, gutter, 16);
    if (m_laidOut && narrow == m_narrow)
        return;
    // Must be worked out before m_laidOut is set, so that the first call leaves filtering to the
    // constructor. Later, crossing 600 px swaps the active search, and the rows need filtering
    // again only if the two folded texts differ.
    const bool searchChanged = m_laidOut && m_ownSearch != m_sharedSearch;
    m_laidOut = true;
    m_narrow = narrow;
    m_search->setVisible(narrow);
    if (narrow) {
        // setFixedWidth in the other branch pins both minimum and maximum to 220, so both have to
        // be released before the select can stretch.
        m_staff->setMinimumWidth(0);
        m_staff->setMaximumWidth(QWIDGETSIZE_MAX);
        m_staff->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    } else {
        m_staff->setFixedWidth(activityStaffSelectWidth);
    }
    // An empty alignment lets the select fill the row; AlignLeft keeps it at the left edge.
    m_controls->setAlignment(m_staff, narrow ? Qt::Alignment() : Qt::AlignLeft);
    buildPills();
    m_list->setNarrow(narrow);
    if (searchChanged)
        applyFilters();
}

void StaffActivityLogView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth(event->size().width());
}

void StaffActivityLogView::open(int source)
{
    if (source < 0 || source >= m_log->activities.size())
        return;
    showActivityDetailDialog(this, m_log->activities.at(source), language());
}

}  // namespace quoven
