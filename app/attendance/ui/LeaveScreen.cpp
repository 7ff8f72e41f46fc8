/*
 * Assembles the leave page: a top part with the add action and two pills, and below it a stack
 * holding the requests tab and the types list. A picked pill goes through selectTab, which moves
 * the pills, the stack and the remembered choice together. Changes of the permission set or the
 * signed-in user lead to updateAddAction. A refresh invalidates the providers of both bodies and
 * leaves the widgets in place.
 */
#include "attendance/ui/LeaveScreen.h"

#include "attendance/LeaveRequests.h"
#include "attendance/LeaveTypes.h"
#include "attendance/ui/LeaveRequestParts.h"
#include "attendance/ui/LeaveRequestsTab.h"
#include "attendance/ui/LeaveTypeForm.h"
#include "attendance/ui/LeaveTypesList.h"

#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/HrPageTop.h"
#include "ui/PageRefresh.h"
#include "ui/ResponsiveGrid.h"
#include "ui/router/KeptChoice.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Lives outside any screen object, so a choice can pass from a discarded page to the one that
// replaces it.
const KeptChoice keptLeaveTab(QStringLiteral("leave.tab"));

}  // namespace

LeaveScreen::LeaveScreen(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("hr-leave-page"));
    const AppLocalizations t = appTextsOf(container);
    const QPointer<LeaveScreen> self(this);
    ProviderContainer *c = &container;

    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *add = new IconLabelAction(pickText(t, QStringLiteral("Thêm loại phép"), QStringLiteral("Add type")),
                                    AppIcon::plus, [self, c] {
                                        // No type given means that the form adds a new one.
                                        if (self)
                                            startLeaveTypeForm(self, *c, std::nullopt);
                                    });
    add->setObjectName(QStringLiteral("leaveAddType"));
    m_addAction = add;
    HrPageTop top;
    top.section = HrSection::leave;
    top.replaceLocation = std::move(settings.replaceLocation);
    top.trailing = add;
    top.tabs = {{pickText(t, QStringLiteral("Đơn nghỉ"), QStringLiteral("Requests")), QStringLiteral("leavePill-requests")},
                {pickText(t, QStringLiteral("Loại phép"), QStringLiteral("Types")), QStringLiteral("leavePill-types")}};
    top.onTab = [self](int tab) {
        if (self)
            self->selectTab(tab);
    };
    // The tabs and their bodies keep the side margins of the other pages.
    top.frameTabs = [](QWidget *strip) -> QWidget * { return new ResponsivePagePadding(strip); };
    for (ChoicePill *pill : addHrPageTop(column, container, std::move(top)))
        m_pills.append(pill);

    auto *bodies = new QWidget;
    m_stack = new QStackedLayout(bodies);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_requests = new LeaveRequestsTab(container);
    m_types = new LeaveTypesList(container);
    // The order of adding fixes the indexes: 0 is the requests and 1 the types. The entries of
    // top.tabs and the range check in selectTab follow the same order.
    m_stack->addWidget(m_requests);
    m_stack->addWidget(m_types);
    m_stack->setCurrentIndex(0);
    column->addWidget(new ResponsivePagePadding(bodies), 1);

    m_refresh = new PageRefresh(
        container,
        [c]() -> QCoro::Task<> {
            c->invalidate(leaveTypesProvider);
            // Named without a key, where the requests tab names the key "", so that the lists
            // under other keys reload too.
            c->invalidate(leaveRequestsProvider);
            co_return;
        },
        page, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_refresh);

    listenWhileAlive(this, container, permissionSetProvider, [self](const auto &) {
        if (self)
            self->updateAddAction();
    });
    // The owner holds the right without the permission set, so a change of user matters as much as
    // a change of the set.
    listenWhileAlive(this, container, signedInUserProvider, [self](const auto &) {
        if (self)
            self->updateAddAction();
    });
    updateAddAction();
    // Rebuilt by a language switch: the tab the owner picked stays shown.
    if (const QVariant kept = keptLeaveTab.carryOver(this); kept.isValid())
        selectTab(kept.toInt());
}

// Ignores the tab already shown and anything but 0 and 1, so a kept value out of range leaves the
// page as it is. Restoring 0 also returns at once, because the stack starts there.
void LeaveScreen::selectTab(int tab)
{
    if (tab == m_tab || tab < 0 || tab > 1)
        return;
    m_tab = tab;
    keptLeaveTab.keep(this, tab);
    for (int i = 0; i < m_pills.size(); ++i)
        if (m_pills.at(i))
            m_pills.at(i)->setSelected(i == tab);
    m_stack->setCurrentIndex(tab);
}

void LeaveScreen::updateAddAction()
{
    // The action is hidden, not removed, so a right granted later shows it again without
    // rebuilding the page.
    if (m_addAction)
        m_addAction->setVisible(leaveUserHolds(m_container, QStringLiteral("hr.write")));
}

}  // namespace quoven
