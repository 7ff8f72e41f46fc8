/*
 * Shows one week of attendance per employee, with buttons to move between weeks and a totals block
 * beneath. A move goes through showWeek, which stores and publishes the week, and then
 * rebuildBody, which binds a fresh async view to that week's history entry. When records arrive,
 * the view builds an AttendanceWeekBody, which groups them by employee and draws them as a table,
 * a split view or cards, depending on the width. Crossing a width limit or a change of rights
 * redraws from the records already held, without loading them again.
 */
#include "attendance/ui/AttendanceWeekGrid.h"

#include "attendance/AttendanceGrid.h"
#include "attendance/AttendanceHistory.h"
#include "attendance/AttendanceWeek.h"
#include "attendance/ui/ClockInReviewDialog.h"
#include "attendance/ui/ClockOutClaimsDialog.h"
#include "attendance/ui/WeekDayCells.h"

#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/AppNoticeBanner.h"
#include "ui/AsyncValueView.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/IconTextButton.h"
#include "ui/Initials.h"
#include "ui/InitialsAvatar.h"
#include "ui/Layout.h"
#include "ui/PlainScroll.h"
#include "ui/TextLinkButton.h"
#include "ui/dates/StoreTime.h"
#include "ui/router/KeptChoice.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Both limits are compared with the window's width, not the grid's: 599 gives cards, 600 and 899
// give the split, and 900 gives the table if the grid itself is wide enough.
constexpr int kWeekTableFrom = 900;
constexpr int kWeekSplitFrom = 600;
// The two column widths apply to the split layout only; the table shares its width out by stretch
// factors.
constexpr int kWeekNameColumn = 220;
constexpr int kWeekDayColumn = 120;

enum class WeekGridLayout { cards, split, table };

// By the window's width; and the table only where its own width gives each
// of the seven days (the name column takes two shares of nine) room for a
// shift's times, since beside the side rail a window of 950 leaves the grid
// some 640 px: there the days scroll sideways beside the names instead.
WeekGridLayout weekGridLayoutFor(int windowWidth, int ownWidth)
{
    // A wide window with a narrow grid falls through to the split, never to cards, because the
    // second test looks at the window alone.
    if (windowWidth >= kWeekTableFrom && ownWidth >= 9 * WeekDayCells::comfortableDayWidth())
        return WeekGridLayout::table;
    return windowWidth >= kWeekSplitFrom ? WeekGridLayout::split : WeekGridLayout::cards;
}

QLabel *weekText(const QString &text, const QFont &font, const QColor &colour, const QString &name = {})
{
    // The size, weight passed here are placeholders for plainLabel's arguments; the font set on
    // the next line replaces them.
    QLabel *label = plainLabel(text, 13, 400, colour);
    label->setFont(font);
    label->setObjectName(name);
    return label;
}

QWidget *weekNameCell(const AttendanceGridRow &row)
{
    auto *cell = new QWidget;
    cell->setObjectName(QStringLiteral("weekGridName"));
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(8, 0, 8, 0);
    line->setSpacing(10);
    auto *badge = new InitialsAvatar(row.name, {}, 32);
    // The avatar gets an empty image and no loader, so the initials set below are what it has to
    // show.
    badge->setImageLoader(nullptr);
    badge->setInitialsText(initialsOf(row.name));
    badge->setObjectName(QStringLiteral("weekGridInitials"));
    line->addWidget(badge, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new ElidedLabel(row.name, appFont(14, 600), palette::ink);
    name->setObjectName(QStringLiteral("weekGridStaff"));
    // A long name may end in an ellipsis in a narrow column: the whole of it
    // on hover.
    cell->setToolTip(row.name);
    texts->addWidget(name);
    if (!row.position.isEmpty()) {
        auto *position = new ElidedLabel(row.position, appFont(12), palette::muted);
        position->setObjectName(QStringLiteral("weekGridPosition"));
        texts->addWidget(position);
    }
    line->addLayout(texts, 1);
    return cell;
}

// One employee's days, painted by one widget; `weekRow` ties it to the name.
WeekDayCells *weekDayCells(const AppLocalizations &texts, const AttendanceGridRow &row, const QList<QDate> &days,
                           bool centred, int rowIndex, int dayWidth = 0)
{
    // Only the split passes a day width. The table and the cards leave it at 0 and let their
    // layouts size the widget.
    auto *cells = new WeekDayCells(texts, row, days, centred, dayWidth);
    cells->setProperty("weekRow", rowIndex);
    return cells;
}

QWidget *weekHeaderCell(const QString &text)
{
    QLabel *label = weekText(text, appFont(12, 700), palette::muted, QStringLiteral("weekHeader"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The left margin of 8 equals that of weekNameCell, so the heading starts on the same edge as
    // the avatars below it.
    label->setContentsMargins(8, 8, 8, 8);
    return label;
}

QString employeeHeader(const AppLocalizations &texts)
{
    return pickText(texts, QStringLiteral("Nhân viên"), QStringLiteral("Employee"));
}

// The full-width table: names and the seven days side by side, the name
// column twice as wide as a day.
QWidget *weekTable(const AppLocalizations &texts, const QList<AttendanceGridRow> &rows, const QList<QDate> &days)
{
    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("weekGridTable"));
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->addWidget(weekHeaderCell(employeeHeader(texts)), 0, 0);
    grid->addWidget(new WeekDayHeader(days), 0, 1);
    // The stretches are 2 for the names and 7 for a week of days, so a grid 900 wide gives about
    // 200 to the names and 700 to the days, or 100 a day.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, int(days.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // The height comes from the row's records and is fixed on both the name and the day cells,
        // so the two halves of a row stay level.
        const int height = attendanceRowHeight(rows.at(r), days);
        QWidget *name = weekNameCell(rows.at(r));
        name->setFixedHeight(height);
        name->setProperty("weekRow", r);
        grid->addWidget(name, r + 1, 0);
        WeekDayCells *cells = weekDayCells(texts, rows.at(r), days, true, r);
        cells->setFixedHeight(height);
        grid->addWidget(cells, r + 1, 1);
    }
    return table;
}

// The name column fixed at the left, the days scrolling sideways together.
QWidget *weekSplit(const AppLocalizations &texts, const QList<AttendanceGridRow> &rows, const QList<QDate> &days)
{
    auto *split = new QWidget;
    split->setObjectName(QStringLiteral("weekGridSplit"));
    auto *line = new QHBoxLayout(split);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    auto *names = new QWidget;
    names->setFixedWidth(kWeekNameColumn);
    auto *nameColumn = new QVBoxLayout(names);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(0);
    QWidget *nameHeader = weekHeaderCell(employeeHeader(texts));
    // Names and days sit in separate layouts here, so nothing lines them up by itself. This height
    // must equal the day header's 36, and each name must get the same height as its cells, or the
    // rows drift apart further down.
    nameHeader->setFixedHeight(36);
    nameColumn->addWidget(nameHeader);
    auto *dayTable = new QWidget;
    auto *grid = new QGridLayout(dayTable);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    auto *header = new WeekDayHeader(days, kWeekDayColumn);
    // Seven days of 120 make a strip 840 wide, the same width as each row of cells below, so
    // headings stay over their days while scrolling.
    header->setFixedSize(kWeekDayColumn * int(days.size()), 36);
    grid->addWidget(header, 0, 0);
    for (int r = 0; r < rows.size(); ++r) {
        const int height = attendanceRowHeight(rows.at(r), days);
        QWidget *name = weekNameCell(rows.at(r));
        name->setFixedHeight(height);
        name->setProperty("weekRow", r);
        nameColumn->addWidget(name);
        WeekDayCells *cells = weekDayCells(texts, rows.at(r), days, true, r, kWeekDayColumn);
        cells->setFixedSize(kWeekDayColumn * int(days.size()), height);
        grid->addWidget(cells, r + 1, 0);
    }
    nameColumn->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("weekDayScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The day table must keep its full width and be scrolled; a resizable widget would be fitted
    // to the viewport instead. The adjustSize below gives it the size of its content.
    scroll->setWidgetResizable(false);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(dayTable);
    dayTable->adjustSize();
    // The area is as tall as all its rows plus a horizontal bar, so it has no vertical scrolling
    // of its own. The page's outer scroll then moves names and days together.
    scroll->setFixedHeight(dayTable->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height());
    // Both halves are aligned to the top because the scroll area is taller than the names by the
    // height of its bar; centring would shift the rows against each other.
    line->addWidget(names, 0, Qt::AlignTop);
    line->addWidget(scroll, 1, Qt::AlignTop);
    return split;
}

// Makes one card per employee, with a line only for the days that have an entry. Each line reuses
// weekDayCells with a list of a single day, so a day is painted by the same widget as in the wide
// layouts.
QWidget *weekCards(const AppLocalizations &texts, const QList<AttendanceGridRow> &rows, const QList<QDate> &days)
{
    auto *cards = new QWidget;
    cards->setObjectName(QStringLiteral("weekGridCards"));
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (int r = 0; r < rows.size(); ++r) {
        auto *card = new QWidget;
        card->setObjectName(QStringLiteral("weekCard"));
        card->setProperty("weekRow", r);
        auto *lines = new QVBoxLayout(card);
        lines->setContentsMargins(0, 8, 0, 8);
        lines->setSpacing(6);
        QWidget *name = weekNameCell(rows.at(r));
        name->setMinimumHeight(44);
        lines->addWidget(name);
        bool any = false;
        for (const QDate &day : days) {
            // Entries in byDay are keyed by the text from formatQueryDate, so the lookup has to
            // format the day the same way.
            if (!rows.at(r).byDay.contains(formatQueryDate(day)))
                continue;
            any = true;
            auto *dayLine = new QHBoxLayout;
            dayLine->setContentsMargins(8, 0, 8, 0);
            QLabel *label = weekText(attendanceDayLabel(day), appFont(13, 600), palette::muted);
            label->setFixedWidth(56);
            dayLine->addWidget(label);
            dayLine->addWidget(weekDayCells(texts, rows.at(r), {day}, false, r), 1);
            lines->addLayout(dayLine);
        }
        // A card with no day lines says so, instead of showing a bare name.
        if (!any)
            lines->addWidget(weekText(pickText(texts, QStringLiteral("Không có ca nào trong tuần này"),
                                               QStringLiteral("No shifts this week")),
                                      appFont(13), palette::muted, QStringLiteral("weekCardNoShifts")));
        column->addWidget(card);
    }
    return cards;
}

// Builds the totals line and, below it, what needs attention. Unverified clock-ins are shown to
// everyone but become a link only with canOperate; pending claims appear only with canOperate; the
// auto-closed notice does not depend on rights.
QWidget *weekTotals(ProviderContainer &container, QWidget *opener, const AppLocalizations &texts,
                    const AttendanceTotals &totals, const QDate &week, bool canOperate)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("weekTotals"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);
    const QString from = formatQueryDate(week);
    // The range includes both ends, so six days are added, not seven: a week starting on the 3rd
    // runs to the 9th.
    const QString to = formatQueryDate(week.addDays(6));
    // The opener is the week grid, not the body that holds these links. A rebuild replaces the
    // links and their box, while the grid remains for a dialog to be opened on. The guard covers
    // the grid going away before a click.
    const QPointer<QWidget> openerGuard(opener);
    ProviderContainer *c = &container;
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(weekText(attendanceTotalsText(texts, totals), appFont(14, 600), palette::ink,
                             QStringLiteral("weekTotalsLine")));
    const QColor amber = chipToneText(ChipTone::warning);
    if (totals.flagged > 0) {
        const QString words = unverifiedClockInsText(texts, totals.flagged);
        if (canOperate) {
            auto *link = new TextLinkButton(words, [openerGuard, c, from, to] {
                if (openerGuard)
                    openClockInReviewDialog(openerGuard, *c, from, to);
            });
            link->setLook(amber, 14, 600);
            link->setUnderlineOnHover(true);
            link->setObjectName(QStringLiteral("weekUnverifiedLink"));
            line->addWidget(link);
        } else {
            line->addWidget(weekText(words, appFont(14, 600), amber, QStringLiteral("weekUnverifiedText")));
        }
    }
    line->addStretch(1);
    column->addLayout(line);
    if (totals.pendingClaims > 0 && canOperate) {
        auto *link = new TextLinkButton(pendingClaimsText(texts, totals.pendingClaims), [openerGuard, c, from, to] {
            if (openerGuard)
                openClockOutClaimsDialog(openerGuard, *c, from, to);
        });
        link->setLook(amber, 14, 600);
        link->setUnderlineOnHover(true);
        link->setObjectName(QStringLiteral("weekClaimsLink"));
        column->addWidget(link, 0, Qt::AlignLeft);
    }
    if (totals.autoClosed > 0) {
        auto *notice = new AppNoticeBanner(noticeSettings(autoClosedNoticeText(texts, totals.autoClosed),
                                                          AppNoticeTone::warning, QStringLiteral("weekAutoNotice")));
        notice->setObjectName(QStringLiteral("weekAutoNotice"));
        column->addWidget(notice);
    }
    return box;
}

// The data face of one week: rebuilt when the window crosses 600 or 900 and
// when the signed-in user's rights change, keeping its scroll position.
class AttendanceWeekBody final : public QWidget
{
public:
    // The rows are grouped from the member m_records, as the parameter has already been moved
    // from. This relies on m_records being declared before m_rows, since members are initialised
    // in declaration order.
    AttendanceWeekBody(ProviderContainer &container, QWidget *opener, QList<AttendanceRecord> records, QDate week)
        : m_container(container)
        , m_opener(opener)
        , m_records(std::move(records))
        , m_week(week)
        , m_rows(groupAttendanceRows(m_records))
    {
        setObjectName(QStringLiteral("weekGridBody"));
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        // The new permission list is ignored here because rebuild reads the rights afresh. Before
        // the first build there is nothing to replace, and that build will read the current rights
        // anyway.
        listenWhileAlive(this, m_container, permissionSetProvider, [this](const QStringList &) {
            if (m_built)
                rebuild();
        });
        // Built once it is in its window, whose width picks the layout: made
        // here, it would be built for a window of its own and again at once.
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The m_built test is needed for the first build: m_shown starts as table, so a wide
        // window would otherwise look already up to date and stay empty. Later resizes within the
        // same layout only stretch the widgets in place.
        if (!m_built || weekGridLayoutFor(screenWidthOf(this), width()) != m_shown)
            rebuild();
    }

private:
    void rebuild()
    {
        m_built = true;
        // The position has to be read before the old scroll area is cleared away. On the first
        // build there is no area yet, so it starts at 0.
        const int scrolled = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
        clearLayoutWidgets(m_layout);
        // This uses the same function and inputs as the test in resizeEvent; if they differed, a
        // resize could rebuild each time or miss a change.
        m_shown = weekGridLayoutFor(screenWidthOf(this), width());
        const AppLocalizations texts = appTextsOf(m_container);
        const QList<QDate> days = attendanceWeekDays(m_week);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 16);
        column->setSpacing(0);
        switch (m_shown) {
        case WeekGridLayout::table: column->addWidget(weekTable(texts, m_rows, days)); break;
        case WeekGridLayout::split: column->addWidget(weekSplit(texts, m_rows, days)); break;
        case WeekGridLayout::cards: column->addWidget(weekCards(texts, m_rows, days)); break;
        }
        // The owner holds every right without its keys being listed.
        const std::optional<SignedInUser> user = m_container.read(signedInUserProvider).user;
        // The rights are read once per build and fixed into the links, so a change takes effect
        // through the listener in the constructor, which rebuilds.
        const bool canOperate = (user && user->isOwner())
                                || m_container.read(permissionSetProvider).contains(QStringLiteral("hr.operate"));
        // Totals are counted from the raw records, not from the grouped rows, and cover the whole
        // week whichever layout is shown.
        column->addWidget(
            weekTotals(m_container, m_opener, texts, attendanceTotalsOf(m_records), m_week, canOperate));
        column->addStretch(1);
        m_scroll = plainVerticalScroll(content, QStringLiteral("weekGridScroll"));
        m_layout->addWidget(m_scroll);
        m_scroll->verticalScrollBar()->setValue(scrolled);
    }

    ProviderContainer &m_container;
    QPointer<QWidget> m_opener;
    QList<AttendanceRecord> m_records;
    QDate m_week;
    // Grouped once in the constructor: a body keeps the same records for its whole life, and new
    // data comes with a new body.
    QList<AttendanceGridRow> m_rows;
    QVBoxLayout *m_layout = nullptr;
    // Replaced by each rebuild; the QPointer reads as null when the area has been deleted.
    QPointer<QScrollArea> m_scroll;
    WeekGridLayout m_shown = WeekGridLayout::table;
    bool m_built = false;
};


// The week is kept under its own key, apart from the hub's chosen tab, so the two are restored
// independently.
const KeptChoice keptTimesheetWeek(QStringLiteral("attendance.week"));
}  // namespace

AttendanceWeekGrid::AttendanceWeekGrid(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_week(currentAttendanceWeek())
{
    setObjectName(QStringLiteral("attendanceWeekGrid"));
    const AppLocalizations texts = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *bar = new QHBoxLayout;
    bar->setSpacing(6);
    const QPointer<AttendanceWeekGrid> self(this);
    auto *previous = new IconTextButton(KitGlyph::arrowLeft,
                                        pickText(texts, QStringLiteral("Tuần trước"), QStringLiteral("Previous week")),
                                        [self] {
                                            if (self)
                                                self->previousWeek();
                                        });
    previous->setObjectName(QStringLiteral("weekPrevious"));
    auto *next = new IconTextButton(KitGlyph::arrowRight,
                                    pickText(texts, QStringLiteral("Tuần sau"), QStringLiteral("Next week")), [self] {
                                        if (self)
                                            self->nextWeek();
                                    });
    next->setObjectName(QStringLiteral("weekNext"));
    // Starts empty because rebuildBody writes the range text for whichever week is shown first.
    m_label = weekText(QString(), appFont(15, 700), palette::ink, QStringLiteral("weekLabel"));
    m_thisWeek = new SecondaryButton(pickText(texts, QStringLiteral("Tuần này"), QStringLiteral("This week")), [self] {
        if (self)
            self->thisWeek();
    });
    m_thisWeek->setObjectName(QStringLiteral("weekThisWeek"));
    bar->addWidget(previous);
    bar->addWidget(next);
    bar->addWidget(m_label);
    bar->addStretch(1);
    bar->addWidget(m_thisWeek);
    column->addLayout(bar);
    // The label, the "This week" button and this layout must all exist before the constructor's
    // last step, since rebuildBody writes to all three.
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_body, 1);
    // Rebuilt by a language switch: the week the owner moved to stays shown.
    if (const QVariant kept = keptTimesheetWeek.carryOver(this); kept.isValid())
        showWeek(kept.toDate());
    else
        rebuildBody();
}

void AttendanceWeekGrid::previousWeek()
{
    // Moving by seven days lands on the same weekday, so a week start stays a week start, across
    // month and year ends too.
    showWeek(m_week.addDays(-7));
}

void AttendanceWeekGrid::nextWeek()
{
    showWeek(m_week.addDays(7));
}

void AttendanceWeekGrid::thisWeek()
{
    showWeek(currentAttendanceWeek());
}

void AttendanceWeekGrid::showWeek(const QDate &week)
{
    // Every change of week after construction passes through here. The member is set first because
    // rebuildBody reads it for the label, the button and the key.
    m_week = week;
    keptTimesheetWeek.keep(this, week);
    m_container.notifier(attendanceWeekProvider).set(std::optional<QDate>(week));
    rebuildBody();
}

void AttendanceWeekGrid::rebuildBody()
{
    const AppLocalizations texts = appTextsOf(m_container);
    m_label->setText(weekRangeLabel(texts, m_week));
    // The current week is worked out again on each rebuild, so the button is hidden exactly when
    // it would lead to the week already shown.
    m_thisWeek->setVisible(m_week != currentAttendanceWeek());
    // Another week is another list: the old view and its subscription go;
    // a week seen before shows from the cache while it reloads.
    clearLayoutWidgets(m_body);
    // The same key serves the reload callback and the binding at the end, so a reload refreshes
    // the very entry this view listens to. Other weeks held in the cache are left alone, unlike
    // the hub's refresh, which invalidates them all.
    const QString key = attendanceRangeKey(m_week);
    ProviderContainer *c = &m_container;
    const QPointer<QWidget> opener(this);
    const QDate week = m_week;
    AsyncViewSettings settings =
        friendlyAsyncSettings(texts, [c, key] { c->invalidate(attendanceHistoryProvider(key)); });
    // The builder holds its own copy of the week. Records that arrive are therefore drawn under
    // the week they were asked for, not whatever m_week says by then.
    auto *view = new AsyncValueView<QList<AttendanceRecord>>(
        [c, opener, week, texts](const QList<AttendanceRecord> &records, bool) -> QWidget * {
            // An empty week gets a message in place of the body, so no totals block is shown for
            // it either.
            if (records.isEmpty()) {
                auto *empty = new EmptyState(pickText(texts, QStringLiteral("Chưa có dữ liệu chấm công trong khoảng này."),
                                                      QStringLiteral("No attendance in this range.")));
                empty->setObjectName(QStringLiteral("weekEmpty"));
                return empty;
            }
            return new AttendanceWeekBody(*c, opener, records, week);
        },
        std::move(settings));
    view->setObjectName(QStringLiteral("weekGridView"));
    m_body->addWidget(view, 1);
    // From here on, the state of this week's entry drives the view, and each set of records it
    // delivers passes through the builder above.
    bindAsyncValue(view, m_container, attendanceHistoryProvider(key));
}

}  // namespace quoven
