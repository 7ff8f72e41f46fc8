/*
 * Draws one week of shifts for the given employees: as a table with seven day columns from
 * gridWidth upwards, below that as one card per employee with seven day lines. rebuild() reads
 * statuses and templates from the container, joins them with the assignments and swaps in a new
 * face. It runs on construction, when one of the two providers reports and when the width crosses
 * the limit. Employees and assignments stay as they were passed in, so new ones need a new body.
 * Taps on a day leave through the RosterDayActions.
 */
#include "attendance/ui/RosterWeekBody.h"

#include "attendance/ui/RosterChip.h"
#include "attendance/ui/RosterTapArea.h"

#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/AppCard.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/InitialsAvatar.h"
#include "ui/Layout.h"
#include "ui/PlainScroll.h"
#include "ui/dates/StoreTime.h"
#include "ui/theme/Palette.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

constexpr int rosterCellHeight = 72;
// Used for the header's blank corner and for each name, which keeps the day headings above their
// columns.
constexpr int rosterNameWidth = 180;

QFrame *rosterDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E4ECEA;"));
    return line;
}

// A grid chip has room for the name only; a list chip adds the times, as in "Sáng · 08:00–12:00".
// Without a status colour the chip gets no dot.
RosterChip *shiftChip(RosterChipKind kind, const ShiftAssignment &shift, const RosterLookups &lookups, QWidget *parent)
{
    const ShiftPaletteEntry entry = rosterShiftColours(lookups, shift);
    const std::optional<QRgb> rgb = rosterStatusDotColour(lookups, shift);
    const std::optional<QColor> dot = rgb ? std::optional<QColor>(QColor::fromRgb(*rgb)) : std::nullopt;
    const QString text = kind == RosterChipKind::grid
        ? shift.shiftName
        : shift.shiftName + QStringLiteral(" · ") + shift.startTime + u'–' + shift.endTime;
    return new RosterChip(kind, text, QColor::fromRgb(entry.text), QColor::fromRgb(entry.fill), dot, parent);
}

// Counts the shifts left out, not all of the day's: 2 hidden ones read "+2 ca" or "+2 more".
RosterChip *overflowChip(const AppLocalizations &t, qsizetype more, QWidget *parent)
{
    const QString text = u'+' + QString::number(more) + pickText(t, QStringLiteral(" ca"), QStringLiteral(" more"));
    return new RosterChip(RosterChipKind::overflow, text, palette::muted, QColor(), std::nullopt, parent);
}

}  // namespace

RosterWeekBody::RosterWeekBody(ProviderContainer &container, QDate weekStart, QList<Employee> employees,
                               QList<ShiftAssignment> assignments, RosterDayActions actions, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_weekStart(weekStart)
    , m_employees(rosterEmployees(employees))
    , m_assignments(std::move(assignments))
    , m_actions(std::move(actions))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("roster-body"));
    m_column->setContentsMargins(0, 0, 0, 0);
    // The widget has not been laid out yet, so this is a first guess; resizeEvent puts it right
    // once the real width is known.
    m_grid = width() >= gridWidth;
    const QString key = rosterRangeKey(m_weekStart);
    // A provider that reports while the listeners are being set up finds m_built false and is
    // passed over, so the constructor builds the face just once.
    const auto again = [this](const auto &) {
        if (m_built)
            rebuild();
    };
    listenWhileAlive(this, container, rosterStatusProvider(key), again);
    listenWhileAlive(this, container, shiftTemplatesProvider, again);
    rebuild();
    m_built = true;
}

void RosterWeekBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A width of exactly gridWidth counts as grid. Resizing on the same side of the limit builds
    // nothing, and m_grid is set first because rebuild() chooses the layout by it.
    const bool grid = event->size().width() >= gridWidth;
    if (grid != m_grid) {
        m_grid = grid;
        rebuild();
    }
}

void RosterWeekBody::rebuild()
{
    const QString key = rosterRangeKey(m_weekStart);
    // Takes what the container has now without waiting. The week is drawn even while statuses or
    // templates are missing, and the listeners draw it again when they arrive.
    const AsyncValue<RosterStatusMap> statuses = m_container.read(rosterStatusProvider(key));
    const AsyncValue<QList<ShiftTemplate>> templates = m_container.read(shiftTemplatesProvider);
    const RosterLookups lookups = rosterLookups(statuses.value, templates.value);
    const RosterDayMap map = rosterDayMap(m_assignments);
    const AppLocalizations t = appTextsOf(m_container);
    QWidget *face = nullptr;
    if (m_employees.isEmpty()) {
        face = new EmptyState(pickText(t, QStringLiteral("Chưa có nhân viên để xếp ca"),
                                       QStringLiteral("No employees to roster yet")));
        face->setObjectName(QStringLiteral("roster-empty"));
    } else {
        QWidget *content = m_grid ? buildGrid(map, lookups) : buildList(map, lookups);
        QScrollArea *scroll = plainVerticalScroll(content, QStringLiteral("roster-scroll"));
        // The cards line up with the toolbar above, which has no bar beside it.
        padSidesBesideBar(scroll);
        face = scroll;
    }
    // The new face takes the old one's place in the layout. The old one is hidden at once, or both
    // would be visible until the event loop deletes it.
    if (m_face) {
        QLayoutItem *old = m_column->replaceWidget(m_face, face);
        delete old;
        m_face->hide();
        m_face->deleteLater();
    } else {
        m_column->addWidget(face, 1);
    }
    m_face = face;
}

QWidget *RosterWeekBody::nameColumn(const Employee &employee, QWidget *parent) const
{
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new InitialsAvatar(employee.fullName, employee.photoUrl, 32, box), 0, Qt::AlignVCenter);
    QLabel *name = plainLabel(employee.fullName, 14, 600, palette::ink, box);
    name->setObjectName(QStringLiteral("roster-name"));
    name->setWordWrap(true);
    // Room for two lines: a line spacing of 17 gives 17 × 2 + 2 = 36 pixels. What wraps beyond
    // that is cut off.
    name->setMaximumHeight(QFontMetrics(name->font()).lineSpacing() * 2 + 2);
    // With its width hint ignored, a long name wraps inside the column instead of widening it.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(name, 1);
    return box;
}

QWidget *RosterWeekBody::dayArea(const Employee &employee, const QDate &day, const QList<ShiftAssignment> &shifts,
                                 const RosterLookups &lookups, QWidget *parent)
{
    // The action captures copies and not this body, because running it may rebuild the roster and
    // delete the body with the tapped area.
    const RosterDayActions actions = m_actions;
    const Employee who = employee;
    return new RosterTapArea(
        [actions, who, day, shifts, lookups] {
            // A day with shifts hands over all that its dialog shows; an empty one needs only the
            // employee's id and the date.
            if (!shifts.isEmpty()) {
                if (actions.openDay)
                    actions.openDay(who, day, shifts, lookups);
            } else if (actions.emptyDay) {
                actions.emptyDay(who.id, day);
            }
        },
        parent);
}

QWidget *RosterWeekBody::buildGrid(const RosterDayMap &map, const RosterLookups &lookups)
{
    const AppLocalizations t = appTextsOf(m_container);
    // Asked once per build, so all headings are compared with the same day.
    const QDate today = storeToday();
    auto *inner = new QWidget;
    auto *rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    auto *header = new QWidget(inner);
    header->setObjectName(QStringLiteral("roster-header"));
    auto *headLine = new QHBoxLayout(header);
    headLine->setContentsMargins(0, 0, 0, 8);
    headLine->setSpacing(6);
    auto *corner = new QWidget(header);
    corner->setFixedWidth(rosterNameWidth);
    headLine->addWidget(corner);
    // Offsets 0 to 6 from the first day; addDays carries over the month's end, so a week from 28
    // September is headed 28, 29, 30, 01, 02, 03, 04.
    for (int i = 0; i < 7; ++i) {
        const QDate day = m_weekStart.addDays(i);
        const bool isToday = day == today;
        QLabel *label = plainLabel(weekdayShortLabel(day.dayOfWeek()) + u' ' + day.toString(QStringLiteral("dd")), 13,
                                   isToday ? 700 : 600, isToday ? palette::brandTeal : palette::muted, header);
        label->setObjectName(QStringLiteral("roster-head-") + formatQueryDate(day));
        label->setProperty("today", isToday);
        label->setAlignment(Qt::AlignCenter);
        headLine->addWidget(label, 1);
    }
    rows->addWidget(header);

    // as_const keeps the loop from detaching, and so copying, the shared Qt list.
    for (const Employee &employee : std::as_const(m_employees)) {
        rows->addWidget(rosterDivider(inner));
        auto *row = new QWidget(inner);
        row->setObjectName(QStringLiteral("roster-row-") + employee.id);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        line->setSpacing(6);
        QWidget *name = nameColumn(employee, row);
        name->setFixedWidth(rosterNameWidth);
        line->addWidget(name);
        for (int i = 0; i < 7; ++i) {
            const QDate day = m_weekStart.addDays(i);
            const QList<ShiftAssignment> shifts = rosterDay(map, employee.id, day);
            // The cell is itself the tap area; the chips or the blank are laid out inside it, so
            // one action covers the whole day.
            QWidget *cell = dayArea(employee, day, shifts, lookups, row);
            cell->setObjectName(QStringLiteral("roster-cell-") + employee.id + u'-' + formatQueryDate(day));
            cell->setFixedHeight(rosterCellHeight);
            cell->setMinimumWidth(40);
            // The width hints are ignored and the cells share one stretch, so a long shift name
            // does not make its day wider than the others.
            cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            auto *stack = new QVBoxLayout(cell);
            stack->setContentsMargins(3, 3, 3, 3);
            stack->setSpacing(3);
            if (shifts.isEmpty()) {
                auto *blank = new QWidget(cell);
                blank->setObjectName(QStringLiteral("roster-blank"));
                // Clicks and hover go to the cell beneath, which holds the action.
                blank->setAttribute(Qt::WA_TransparentForMouseEvents);
                blank->setStyleSheet(QStringLiteral("background: #F4F7F6; border-radius: 6px;"));
                // Has the style draw the sheet's background and rounded corners on this plain
                // widget.
                blank->setAttribute(Qt::WA_StyledBackground);
                stack->addWidget(blank, 1);
            } else {
                // Two chips at most: a day of 2 shows both and no overflow, a day of 4 shows the
                // first two and "+2".
                for (qsizetype k = 0; k < std::min<qsizetype>(2, shifts.size()); ++k)
                    stack->addWidget(shiftChip(RosterChipKind::grid, shifts.at(k), lookups, cell));
                if (shifts.size() > 2)
                    stack->addWidget(overflowChip(t, shifts.size() - 2, cell), 0, Qt::AlignLeft);
                // Keeps the chips at the top of the fixed cell height instead of spreading them
                // over it.
                stack->addStretch(1);
            }
            line->addWidget(cell, 1);
        }
        rows->addWidget(row);
    }
    auto *padded = new QWidget;
    auto *margins = new QVBoxLayout(padded);
    // The padding is taken from this body, as the new content has no place in the page yet. There
    // is none at the top.
    const int pad = pagePadding(this);
    margins->setContentsMargins(pad, 0, pad, pad);
    auto *card = new AppCard(inner, QMargins(16, 12, 16, 12), padded);
    card->setObjectName(QStringLiteral("roster-card"));
    margins->addWidget(card);
    // Takes up the spare height, so a card with few rows is not pulled down to the bottom.
    margins->addStretch(1);
    return padded;
}

QWidget *RosterWeekBody::buildList(const RosterDayMap &map, const RosterLookups &lookups)
{
    const AppLocalizations t = appTextsOf(m_container);
    const QDate today = storeToday();
    auto *padded = new QWidget;
    auto *cards = new QVBoxLayout(padded);
    const int pad = pagePadding(this);
    cards->setContentsMargins(pad, 0, pad, pad);
    cards->setSpacing(12);
    // Unlike the grid, which has one card for all rows, each employee gets a card of their own
    // here.
    for (const Employee &employee : std::as_const(m_employees)) {
        auto *inner = new QWidget;
        inner->setObjectName(QStringLiteral("roster-row-") + employee.id);
        auto *column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(nameColumn(employee, inner));
        column->addWidget(rosterDivider(inner));
        for (int i = 0; i < 7; ++i) {
            const QDate day = m_weekStart.addDays(i);
            const QList<ShiftAssignment> shifts = rosterDay(map, employee.id, day);
            // The whole line is the tap area, with the same action as a grid cell.
            QWidget *dayLine = dayArea(employee, day, shifts, lookups, inner);
            dayLine->setObjectName(QStringLiteral("roster-day-") + employee.id + u'-' + formatQueryDate(day));
            auto *line = new QHBoxLayout(dayLine);
            line->setContentsMargins(4, 4, 4, 4);
            line->setSpacing(8);
            const bool isToday = day == today;
            QLabel *label = plainLabel(weekdayShortLabel(day.dayOfWeek()) + u' ' + day.toString(QStringLiteral("dd/MM")),
                                       13, isToday ? 700 : 500, isToday ? palette::brandTeal : palette::muted, dayLine);
            label->setObjectName(QStringLiteral("roster-day-label"));
            label->setProperty("today", isToday);
            // One width for all labels lets the chips of the seven lines start at the same place.
            label->setFixedWidth(72);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(label);
            if (shifts.isEmpty()) {
                QLabel *off = plainLabel(pickText(t, QStringLiteral("Nghỉ"), QStringLiteral("Off")), 13, 400,
                                         palette::muted, dayLine);
                off->setObjectName(QStringLiteral("roster-off"));
                off->setAttribute(Qt::WA_TransparentForMouseEvents);
                line->addWidget(off, 1);
            } else {
                // A line shows the first shift with its times and counts the rest: 3 shifts give
                // one chip and "+2". The full list is passed on when the line is tapped.
                line->addWidget(shiftChip(RosterChipKind::line, shifts.first(), lookups, dayLine), 1);
                if (shifts.size() > 1)
                    line->addWidget(overflowChip(t, shifts.size() - 1, dayLine));
            }
            column->addWidget(dayLine);
        }
        auto *card = new AppCard(inner, QMargins(16, 12, 16, 12), padded);
        card->setObjectName(QStringLiteral("roster-card"));
        cards->addWidget(card);
    }
    cards->addStretch(1);
    return padded;
}

}  // namespace quoven
