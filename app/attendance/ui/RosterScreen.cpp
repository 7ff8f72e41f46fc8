/*
 * Builds the roster page as a header above a refreshable week view, and builds both anew when the
 * week, the permissions or the signed-in user change. The shown week in m_week is the state that
 * outlives these rebuilds. The view reports taps and week changes through callbacks set here, and
 * each dialog then runs as a detached task with a RosterPlace on this page instead of on the view,
 * so replacing the view does not end it.
 */
#include "attendance/ui/RosterScreen.h"

#include "attendance/RosterWeek.h"
#include "attendance/ui/RosterFlows.h"
#include "attendance/ui/RosterWeekView.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/Buttons.h"
#include "ui/HrSectionScaffold.h"
#include "ui/PageRefresh.h"
#include "ui/router/KeptChoice.h"

#include <QVBoxLayout>

namespace quoven {

namespace {

const KeptChoice keptRosterWeek(QStringLiteral("roster.week"));

}  // namespace

RosterScreen::RosterScreen(ProviderContainer &container, std::function<void(const QString &)> replaceLocation,
                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_replace(std::move(replaceLocation))
    , m_week(currentRosterWeek())
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("hr-schedule-page"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    // Rebuilt by a language switch: the week the owner moved to stays shown.
    if (const QVariant kept = keptRosterWeek.carryOver(this); kept.isValid())
        m_week = kept.toDate();
    // The kept week has to be in m_week by now, as this first build hands it to the view.
    rebuild();
    // Permissions decide whether the header has its assign button, so a change rebuilds the page
    // instead of only reloading data.
    listenWhileAlive(this, container, permissionSetProvider, [this](const auto &) { rebuild(); });
    listenWhileAlive(this, container, signedInUserProvider, [this](const auto &) { rebuild(); });
}

RosterWeekView *RosterScreen::weekView() const
{
    // Each rebuild makes another view, so the pointer is good only until the next one; it is null
    // once the view has been deleted.
    return m_view.data();
}

bool RosterScreen::mayOperate() const
{
    return mayOperateRoster(m_container);
}

// The date goes through rosterWeekStart first, so the week shown and the week kept are the same.
void RosterScreen::showWeek(const QDate &weekStart)
{
    m_week = rosterWeekStart(weekStart);
    keptRosterWeek.keep(this, m_week);
    rebuild();
}

void RosterScreen::rebuild()
{
    const AppLocalizations t = appTextsOf(m_container);
    // Stays null for users who may not operate; the header is then built without an action.
    QWidget *action = nullptr;
    if (mayOperate()) {
        auto *assign = new IconLabelAction(pickText(t, QStringLiteral("Phân ca"), QStringLiteral("Assign shift")), AppIcon::plus,
                                           [this] { openAssignShift(); });
        assign->setObjectName(QStringLiteral("roster-assign"));
        action = assign;
    }
    auto *header = new HrSectionScaffold(m_container, HrSection::shifts, m_replace, action);

    RosterWeekView::Settings settings;
    settings.weekStart = m_week;
    settings.onWeekChange = [this](const QDate &week) { showWeek(week); };
    settings.onBulkAssign = [this] { openBulkAssign(); };
    settings.onShiftTemplates = [this] { openShiftTemplates(); };
    // Copied into the day callbacks, so a tap belongs to the week its view was built for.
    const QDate week = m_week;
    settings.dayActions.openDay = [this, week](const Employee &employee, const QDate &day,
                                              const QList<ShiftAssignment> &shifts, const RosterLookups &lookups) {
        const RosterPlace place(this, m_container);
        runDetached([place, week, employee, day, shifts, lookups]() {
            return openRosterDay(place, week, employee, day, shifts, lookups);
        }, QStringLiteral("[attendance] ngày trên lịch"));
    };
    settings.dayActions.emptyDay = [this, week](const QString &employeeId, const QDate &day) {
        // An empty day leads only to an assigning dialog, so the tap ends here without the
        // permission. Days with shifts open for everyone, as openRosterDay passes the permission
        // on to its card.
        if (!mayOperate())
            return;
        const RosterPlace place(this, m_container);
        runDetached([place, week, day, employeeId]() { return assignShiftForDay(place, week, day, employeeId); },
                    QStringLiteral("[attendance] phân ca cho ngày"));
    };
    auto *view = new RosterWeekView(m_container, settings);
    ProviderContainer *c = &m_container;
    auto *body = new PageRefresh(
        m_container,
        [c]() -> QCoro::Task<> {
            // Marks the templates and the assignments of every week as out of date, then ends
            // without waiting for new data.
            c->invalidate(shiftTemplatesProvider);
            c->invalidate(shiftAssignmentsProvider);
            co_return;
        },
        view);

    // Puts a fresh widget into its slot. The first time it is added with its stretch; later it
    // takes the old one's position. replaceWidget hands back the layout item, which is ours to
    // delete, but not the widget. That is hidden at once and deleted later, since a week change
    // comes from a callback of the very view being replaced.
    const auto place = [this](QPointer<QWidget> &slot, QWidget *fresh, int stretch) {
        if (slot) {
            QLayoutItem *old = m_column->replaceWidget(slot, fresh);
            delete old;
            slot->hide();
            slot->deleteLater();
        } else {
            m_column->addWidget(fresh, stretch);
        }
        slot = fresh;
    };
    place(m_header, header, 0);
    place(m_body, body, 1);
    m_view = view;
}

void RosterScreen::openAssignShift()
{
    const RosterPlace place(this, m_container);
    // Fixed at the click, so moving to another week does not change the one being assigned.
    const QDate week = m_week;
    runDetached([place, week]() { return openAssignShiftDialog(place, week, std::nullopt, std::nullopt); },
                QStringLiteral("[attendance] phân ca"));
}

void RosterScreen::openBulkAssign()
{
    const RosterPlace place(this, m_container);
    const QDate week = m_week;
    runDetached([place, week]() { return openBulkAssignDialog(place, week); }, QStringLiteral("[attendance] xếp hàng loạt"));
}

void RosterScreen::openShiftTemplates()
{
    const RosterPlace place(this, m_container);
    runDetached([place]() { return openShiftTemplatesDialog(place); }, QStringLiteral("[attendance] mẫu ca"));
}

}  // namespace quoven
