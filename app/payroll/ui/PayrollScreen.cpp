/*
 * Assembles the payroll page from a top bar, three tab bodies and a pull of shared data on
 * refresh. One number, m_tab, ties the parts together: selectTab() changes it and then moves the
 * pills, the stacked body and the bar's action to match. That number is also kept outside the
 * widget, so the constructor ends by restoring it after a rebuild. Positions in the pill list, the
 * stack and showTabAction() must agree: 0 for periods, 1 for configuration, 2 for bonus and
 * penalties.
 */
#include "payroll/ui/PayrollScreen.h"

#include "payroll/BonusRules.h"
#include "payroll/PayrollPeriod.h"
#include "payroll/Payslips.h"
#include "payroll/SalaryComponents.h"
#include "payroll/ui/BonusPenaltyTab.h"
#include "payroll/ui/PayConfigTab.h"
#include "payroll/ui/PayPeriodsTab.h"

#include "core/refresh/DetachedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/HrPageTop.h"
#include "ui/PageRefresh.h"
#include "ui/ResponsiveGrid.h"
#include "ui/router/KeptChoice.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Written by selectTab() and read once, at the end of the constructor. It holds the tab's number,
// so reordering the tabs changes what a kept value means.
const KeptChoice keptPayrollTab(QStringLiteral("payroll.tab"));

}  // namespace

// Completes as soon as the providers have been invalidated; it does not await the reloads that
// follow.
QCoro::Task<> refreshPayrollScreen(ProviderContainer &container)
{
    container.invalidate(salaryComponentsProvider);
    container.invalidate(payrollPeriodsProvider);
    container.invalidate(bonusTiersProvider);
    container.invalidate(violationRulesProvider);
    // The family as a whole: every period's payslips held.
    container.invalidate(payslipsProvider);
    co_return;
}

PayrollScreen::PayrollScreen(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("hr-payroll-page"));
    const AppLocalizations t = appTextsOf(container);
    const QPointer<PayrollScreen> self(this);
    // The callbacks copy this plain pointer. The guarded `self` covers a page that is gone, but
    // the container has to outlive the page and the tasks it starts.
    ProviderContainer *c = &container;

    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The bar carries one holder; the shown tab decides which action is in it.
    m_actions = new QWidget;
    m_actions->setObjectName(QStringLiteral("payrollTabActions"));
    auto *actionRow = new QHBoxLayout(m_actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(0);
    auto *newPeriod = new IconLabelAction(pickText(t, QStringLiteral("Tạo kỳ lương"), QStringLiteral("New period")),
                                          AppIcon::plus, [self, c] {
                                              if (!self)
                                                  return;
                                              // The page is guarded again for the detached task
                                              // and checked when the task is made. If it has gone
                                              // by then, an empty task is returned that ends at
                                              // once. That inner lambda captures nothing, so its
                                              // coroutine needs nothing from the temporary lambda
                                              // object.
                                              const QPointer<QWidget> from(self.data());
                                              runDetached(
                                                  [from, c]() -> QCoro::Task<> {
                                                      if (!from)
                                                          return []() -> QCoro::Task<> { co_return; }();
                                                      return showNewPayPeriodDialog(from.data(), *c);
                                                  },
                                                  QStringLiteral("[payroll] tạo kỳ lương"));
                                          });
    newPeriod->setObjectName(QStringLiteral("payrollNewPeriod"));
    m_newPeriod = newPeriod;
    auto *addItem = new IconLabelAction(pickText(t, QStringLiteral("Thêm khoản"), QStringLiteral("Add item")),
                                        AppIcon::plus, [self, c] {
                                            // Over the Config tab, which the rows' writes report to as well.
                                            if (self && self->m_config)
                                                startSalaryComponentForm(self->m_config, *c, std::nullopt);
                                        });
    addItem->setObjectName(QStringLiteral("payrollAddItem"));
    m_addItem = addItem;
    actionRow->addWidget(newPeriod);
    actionRow->addWidget(addItem);

    HrPageTop top;
    top.section = HrSection::payroll;
    top.replaceLocation = std::move(settings.replaceLocation);
    top.trailing = m_actions;
    // The order here gives the index passed to onTab, so it has to match the order in which the
    // bodies are added to the stack. A fourth entry also needs the upper bound in selectTab()
    // raised.
    top.tabs = {{pickText(t, QStringLiteral("Kỳ lương"), QStringLiteral("Pay periods")), QStringLiteral("payrollPill-periods")},
                {pickText(t, QStringLiteral("Cấu hình"), QStringLiteral("Config")), QStringLiteral("payrollPill-config")},
                {pickText(t, QStringLiteral("Thưởng & Phạt"), QStringLiteral("Bonus & penalties")),
                 QStringLiteral("payrollPill-bonus")}};
    top.onTab = [self](int tab) {
        if (self)
            self->selectTab(tab);
    };
    top.frameTabs = [](QWidget *strip) -> QWidget * { return new ResponsivePagePadding(strip); };
    for (ChoicePill *pill : addHrPageTop(column, container, std::move(top)))
        m_pills.append(pill);

    // All three are built now, so each starts loading at once and keeps its
    // state while another is shown.
    auto *bodies = new QWidget;
    m_stack = new QStackedLayout(bodies);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_periods = new PayPeriodsTab(container);
    m_config = new PayConfigTab(container);
    m_bonus = new BonusPenaltyTab(container);
    // The periods tab goes in bare because it has a placePadding() of its own; the other two are
    // wrapped. The stack therefore holds wrappers at 1 and 2, while m_config and m_bonus point to
    // the tabs inside them.
    m_stack->addWidget(m_periods);
    m_stack->addWidget(new ResponsivePagePadding(m_config));
    m_stack->addWidget(new ResponsivePagePadding(m_bonus));
    m_stack->setCurrentIndex(0);
    column->addWidget(bodies, 1);

    m_refresh = new PageRefresh(
        container, [c]() -> QCoro::Task<> { return refreshPayrollScreen(*c); }, page, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_refresh);
    // Needed even when a kept tab follows, because selectTab() returns early for tab 0, the
    // starting value, and would leave the actions unset.
    showTabAction();
    // Rebuilt by a language switch: the tab the owner picked stays shown.
    if (const QVariant kept = keptPayrollTab.carryOver(this); kept.isValid())
        selectTab(kept.toInt());
}

// Leaves out pills that have been destroyed, so a position in the result equals the tab number
// only while all of them exist.
QList<ChoicePill *> PayrollScreen::tabPills() const
{
    QList<ChoicePill *> shown;
    for (const QPointer<ChoicePill> &pill : m_pills) {
        if (pill)
            shown.append(pill);
    }
    return shown;
}

// Ignores the tab already shown and numbers outside 0 to 2. From tab 0, selectTab(2) keeps 2,
// selects the third pill, shows the third body and hides the bar's actions; selectTab(3) changes
// nothing. m_tab is set first because showTabAction() reads it.
void PayrollScreen::selectTab(int tab)
{
    if (tab == m_tab || tab < 0 || tab > 2)
        return;
    m_tab = tab;
    keptPayrollTab.keep(this, tab);
    for (int i = 0; i < m_pills.size(); ++i) {
        if (m_pills.at(i))
            m_pills.at(i)->setSelected(i == tab);
    }
    m_stack->setCurrentIndex(tab);
    showTabAction();
}

// Shows at most one action, going by m_tab. On tab 2 both buttons are hidden and so is their
// holder, so no empty holder stays in the bar.
void PayrollScreen::showTabAction()
{
    m_newPeriod->setVisible(m_tab == 0);
    m_addItem->setVisible(m_tab == 1);
    // The bonus and penalty sections carry their own add actions.
    m_actions->setVisible(m_tab != 2);
}

}  // namespace quoven
