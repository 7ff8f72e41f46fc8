/*
 * Shows the store's leave requests as cards or as a table, whichever fits the width. The
 * provider's list reaches buildBody, which stores it in order, makes a fresh holder and calls
 * rebuildBody to fill it. A permission change, or a resize that changes the layout, calls
 * rebuildBody alone, which redraws from the stored list without a new load. Both paths share
 * m_holder, m_body and m_layout, so these must be right before rebuildBody runs.
 */
#include "attendance/ui/LeaveRequestsTab.h"

#include "attendance/ui/LeaveDecision.h"
#include "attendance/ui/LeaveRequestCard.h"
#include "attendance/ui/LeaveRequestList.h"

#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "ui/AsyncValueView.h"
#include "ui/EmptyState.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/ResponsiveGrid.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace quoven {

// Two passes keep the incoming order inside both groups: B approved, A pending, C pending comes
// out as A, C, B.
QList<LeaveRequest> orderedLeaveRequests(const QList<LeaveRequest> &requests)
{
    QList<LeaveRequest> ordered;
    ordered.reserve(requests.size());
    for (const LeaveRequest &r : requests)
        if (r.status == u"PENDING")
            ordered.append(r);
    for (const LeaveRequest &r : requests)
        if (r.status != u"PENDING")
            ordered.append(r);
    return ordered;
}

// A bound belongs to the wider layout: 599 gives cards, 600 and 899 the table, 900 the wide table.
LeaveRequestsLayout leaveRequestsLayoutFor(int width)
{
    if (width < 600)
        return LeaveRequestsLayout::cards;
    return width < 900 ? LeaveRequestsLayout::table : LeaveRequestsLayout::wideTable;
}

LeaveRequestsTab::LeaveRequestsTab(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("leaveRequestsTab"));
    const AppLocalizations t = appTextsOf(container);
    const QPointer<LeaveRequestsTab> self(this);
    ProviderContainer *c = &container;
    AsyncViewSettings faces;
    faces.padding = 16;
    faces.fallbackErrorText = pickText(t, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
    const QString failure = faces.fallbackErrorText;
    // Ignores the exception, so whatever failed, the view shows the same general sentence.
    faces.errorText = [failure](const std::exception_ptr &) -> std::optional<QString> { return failure; };
    faces.onRetry = [c] { c->invalidate(leaveRequestsProvider(QString())); };
    m_view = asyncValueView<QList<LeaveRequest>>(
        container.read(leaveRequestsProvider(QString())),
        [self](const QList<LeaveRequest> &requests, bool) -> QWidget * {
            // The builder has to return a widget, so a tab that has gone yields an empty one
            // instead of null.
            if (!self)
                return new QWidget;
            return self->buildBody(requests);
        },
        loadViewSettings(t, faces), this);
    m_view->setObjectName(QStringLiteral("leaveRequestsView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_view);
    bindAsyncValue(m_view, container, leaveRequestsProvider(QString()));
    // The buttons follow the right to operate HR.
    listenWhileAlive(this, container, permissionSetProvider, [self](const auto &) {
        if (self)
            self->rebuildBody();
    });
}

QWidget *LeaveRequestsTab::buildBody(const QList<LeaveRequest> &requests)
{
    m_requests = orderedLeaveRequests(requests);
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("leaveRequestsBody"));
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    m_holder = holder;
    // The former body is a child of the former holder. Forgetting it here keeps rebuildBody from
    // deleting it out of that holder.
    m_body = nullptr;
    // Taken from the present width, because the list may arrive long after the last resize event.
    m_layout = leaveRequestsLayoutFor(width());
    rebuildBody();
    return holder;
}

void LeaveRequestsTab::rebuildBody()
{
    // Null until the first list has been built, or after the holder was destroyed; there is
    // nothing to fill then.
    if (!m_holder)
        return;
    // Gone at once, so that nothing finds the old layout's rows meanwhile.
    delete m_body.data();
    const AppLocalizations t = appTextsOf(m_container);
    if (m_requests.isEmpty()) {
        auto *empty = new EmptyState(pickText(t, QStringLiteral("Không có đơn nghỉ nào."), QStringLiteral("No leave requests.")));
        empty->setObjectName(QStringLiteral("leaveRequestsEmpty"));
        m_body = empty;
        m_holder->layout()->addWidget(empty);
        return;
    }
    LeaveRequestHooks hooks;
    hooks.texts = t;
    // Read anew on each rebuild, which is how a permission change reaches the buttons.
    hooks.mayOperate = leaveUserHolds(m_container, QStringLiteral("hr.operate"));
    const QPointer<LeaveRequestsTab> self(this);
    ProviderContainer *c = &m_container;
    hooks.decide = [self, c](const LeaveRequest &request, bool approve) {
        if (self)
            startLeaveDecision(self, *c, request, approve);
    };
    if (m_layout == LeaveRequestsLayout::cards) {
        ResponsiveGrid::Settings grid;
        grid.itemCount = int(m_requests.size());
        // The builder keeps its own copy of the list, so its indexes stay valid even if m_requests
        // is replaced while this grid lives.
        const QList<LeaveRequest> requests = m_requests;
        grid.itemBuilder = [requests, hooks](int index) -> QWidget * {
            return new LeaveRequestCard(requests.at(index), hooks);
        };
        grid.minTileWidth = 380;
        grid.spacing = 10;
        auto *cards = new ResponsiveGrid(std::move(grid));
        cards->setObjectName(QStringLiteral("leaveRequestGrid"));
        m_body = cards;
    } else {
        m_body = new LeaveRequestList(m_requests, m_layout == LeaveRequestsLayout::wideTable, hooks);
    }
    m_holder->layout()->addWidget(m_body);
}

// Rebuilds only when the layout changes: 700 to 800 keeps the rows, 890 to 910 swaps the table for
// the wide one.
void LeaveRequestsTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const LeaveRequestsLayout wanted = leaveRequestsLayoutFor(event->size().width());
    if (wanted == m_layout)
        return;
    // Set before the rebuild, since rebuildBody chooses between cards and table by it.
    m_layout = wanted;
    rebuildBody();
}

}  // namespace quoven
