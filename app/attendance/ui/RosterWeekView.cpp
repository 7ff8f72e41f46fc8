/*
 * Stacks a toolbar, a one-line note and two nested loading views for a single roster week. The
 * staff are read first, and the week's shifts are read inside the builder that receives the staff,
 * so a RosterWeekBody is built only with both lists in hand. Statuses and shift templates never
 * hold the roster back; listeners on them only refresh the note. Each resize picks the toolbar's
 * direction and the side padding from the view's own width.
 */
#include "attendance/ui/RosterWeekView.h"

#include "staff/HrProviders.h"

#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/IconTextButton.h"
#include "ui/Layout.h"
#include "ui/ResponsiveGrid.h"
#include "ui/WrapLayout.h"
#include "ui/theme/Palette.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>

namespace quoven {

namespace {

// The error callback ignores the exception, so both error fields carry the same translated
// sentence. It holds that text by value because it is called after this function has returned.
AsyncViewSettings rosterLoadSettings(const AppLocalizations &t, std::function<void()> retry)
{
    AsyncViewSettings settings;
    const QString failed = pickText(t, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
    settings.fallbackErrorText = failed;
    settings.errorText = [failed](const std::exception_ptr &) -> std::optional<QString> { return failed; };
    settings.onRetry = std::move(retry);
    return loadViewSettings(t, settings);
}

}  // namespace

RosterWeekView::RosterWeekView(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("roster-week"));
    const AppLocalizations t = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // This call also sets m_toolbar, which resizeEvent uses without a null test, as it does
    // m_note; both must exist before the constructor ends.
    column->addWidget(buildToolbar());

    m_note = plainLabel(QString(), 13, 500, palette::muted, this);
    m_note->setObjectName(QStringLiteral("roster-note"));
    const int pad = pagePadding(this);
    m_note->setContentsMargins(pad, 0, pad, 0);
    column->addWidget(m_note);

    ProviderContainer *c = &container;
    const QDate week = m_settings.weekStart;
    const QString key = rosterRangeKey(week);
    const QString staffKey = employeesKey(QString());
    const RosterDayActions actions = m_settings.dayActions;
    // The builders outlive this constructor, so they capture copies and the container's address
    // instead of references to locals. The container therefore has to outlive the view.
    auto *staff = asyncValueView<QList<Employee>>(
        c->read(employeesProvider(staffKey)),
        [c, t, key, week, actions](const QList<Employee> &employees, bool) -> QWidget * {
            auto *shifts = asyncValueView<QList<ShiftAssignment>>(
                c->read(shiftAssignmentsProvider(key)),
                [c, week, actions, employees](const QList<ShiftAssignment> &assignments, bool) -> QWidget * {
                    return new RosterWeekBody(*c, week, employees, assignments, actions);
                },
                rosterLoadSettings(t, [c, key] { c->invalidate(shiftAssignmentsProvider(key)); }));
            shifts->setObjectName(QStringLiteral("roster-shifts-view"));
            // The read above passed in only the value of that moment. The binding, the read and
            // the retry must all use the same key, or they would concern different weeks.
            bindAsyncValue(shifts, *c, shiftAssignmentsProvider(key));
            return shifts;
        },
        rosterLoadSettings(t, [c, staffKey] { c->invalidate(employeesProvider(staffKey)); }), this);
    staff->setObjectName(QStringLiteral("roster-staff-view"));
    bindAsyncValue(staff, container, employeesProvider(staffKey));
    column->addWidget(staff, 1);

    // Either listener ignores the value it is handed, because the note depends on both providers
    // and updateNote reads the pair itself. The direct call afterwards sets the first state.
    listenWhileAlive(this, container, rosterStatusProvider(key), [this](const auto &) { updateNote(); });
    listenWhileAlive(this, container, shiftTemplatesProvider, [this](const auto &) { updateNote(); });
    updateNote();
}

QWidget *RosterWeekView::buildToolbar()
{
    const AppLocalizations t = appTextsOf(m_container);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("roster-toolbar"));
    // Starts in one row to match m_oneRow, which begins as true; otherwise placeToolbar would
    // return early on a wide view and leave the wrong direction.
    m_toolbar = new QBoxLayout(QBoxLayout::LeftToRight, bar);
    const int pad = pagePadding(this);
    m_toolbar->setContentsMargins(pad, 0, pad, 0);
    m_toolbar->setSpacing(10);

    auto *buttons = new QWidget(bar);
    buttons->setObjectName(QStringLiteral("roster-buttons"));
    auto *wrap = new WrapLayout(8, buttons);
    wrap->setContentsMargins(0, 0, 0, 0);
    // The right is checked once, while the toolbar is built; a later change shows only in a newly
    // built view.
    if (mayOperateRoster(m_container)) {
        auto *bulk = new AccentButton(pickText(t, QStringLiteral("Xếp hàng loạt"), QStringLiteral("Bulk assign")),
                                      m_settings.onBulkAssign, buttons);
        bulk->setObjectName(QStringLiteral("roster-bulk"));
        wrap->addWidget(bulk);
    }
    auto *templates = new SecondaryButton(pickText(t, QStringLiteral("Mẫu ca"), QStringLiteral("Shift templates")),
                                          m_settings.onShiftTemplates, buttons);
    templates->setObjectName(QStringLiteral("roster-templates"));
    wrap->addWidget(templates);
    m_toolbar->addWidget(buttons);

    auto *nav = new QWidget(bar);
    nav->setObjectName(QStringLiteral("roster-nav"));
    auto *line = new QHBoxLayout(nav);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    const QDate week = m_settings.weekStart;
    const std::function<void(const QDate &)> change = m_settings.onWeekChange;
    // Makes a click handler with its target fixed now, counted from the shown week and not from
    // today: a week starting on the 15th steps to the 8th or the 22nd. Without a callback the
    // click does nothing.
    const auto go = [change](QDate to) {
        return [change, to] {
            if (change)
                change(to);
        };
    };
    auto *previous = new IconTextButton(KitGlyph::arrowLeft,
                                        pickText(t, QStringLiteral("Tuần trước"), QStringLiteral("Previous week")),
                                        go(week.addDays(-7)), 16, 40, nav);
    previous->setObjectName(QStringLiteral("roster-previous"));
    line->addWidget(previous);
    QLabel *range = plainLabel(rosterWeekLabel(week), 14, 700, palette::ink, nav);
    range->setObjectName(QStringLiteral("roster-range"));
    range->setAlignment(Qt::AlignCenter);
    range->setWordWrap(false);
    // It may narrow (and clip) rather than hold the toolbar wider than the page.
    range->setMinimumWidth(0);
    range->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(range, 1);
    auto *next = new IconTextButton(KitGlyph::arrowRight, pickText(t, QStringLiteral("Tuần sau"), QStringLiteral("Next week")),
                                    go(week.addDays(7)), 16, 40, nav);
    next->setObjectName(QStringLiteral("roster-next"));
    line->addWidget(next);
    auto *thisWeek = new SecondaryButton(pickText(t, QStringLiteral("Tuần này"), QStringLiteral("This week")),
                                         [change] {
                                             // The current week is worked out at the click, so a
                                             // view left open past the end of a week still jumps
                                             // to the right one.
                                             if (change)
                                                 change(currentRosterWeek());
                                         },
                                         nav);
    thisWeek->setObjectName(QStringLiteral("roster-this-week"));
    line->addWidget(thisWeek);
    m_toolbar->addWidget(nav, 1);
    return bar;
}

void RosterWeekView::updateNote()
{
    const AppLocalizations t = appTextsOf(m_container);
    const AsyncValue<RosterStatusMap> statuses = m_container.read(rosterStatusProvider(rosterRangeKey(m_settings.weekStart)));
    const AsyncValue<QList<ShiftTemplate>> templates = m_container.read(shiftTemplatesProvider);
    const bool statusMissing = !statuses.hasValue();
    const bool templatesMissing = !templates.hasValue();
    if (!statusMissing && !templatesMissing) {
        m_note->hide();
        return;
    }
    // An error counts only while its value is missing, so a failed reload that still has a value
    // shows no note. If one provider failed and the other is still loading, the failure text wins.
    const bool failed = (statusMissing && statuses.hasError()) || (templatesMissing && templates.hasError());
    m_note->setText(failed ? pickText(t, QStringLiteral("Không tải được danh sách"), QStringLiteral("Couldn't load the list"))
                           : pickText(t, QStringLiteral("Đang tải…"), QStringLiteral("Loading…")));
    m_note->show();
}

void RosterWeekView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeToolbar(event->size().width());
    // The side padding follows the view's own width, as the people bar's
    // above it does: the window the view is built in is not the one it
    // ends up in.
    const int side = ResponsivePagePadding::sidePaddingFor(event->size().width());
    // Toolbar and note take the same value so their edges stay in line; it replaces the padding
    // set during construction.
    m_toolbar->setContentsMargins(side, 0, side, 0);
    m_note->setContentsMargins(side, 0, side, 0);
}

// Compares the full view width, side padding included: 679 stacks the buttons above the week
// steps, 680 puts them in one row. The layout is touched only when that answer changes.
void RosterWeekView::placeToolbar(int width)
{
    const bool oneRow = width >= toolbarRowWidth;
    if (oneRow == m_oneRow)
        return;
    m_oneRow = oneRow;
    m_toolbar->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

}  // namespace quoven
