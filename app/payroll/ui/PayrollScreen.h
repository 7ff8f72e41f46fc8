#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QStackedLayout;

namespace quoven {

class BonusPenaltyTab;
class ChoicePill;
class PageRefresh;
class PayConfigTab;
class PayPeriodsTab;
class ProviderContainer;

// The payroll page ("/hr/payroll"): the HR section bar with the shown tab's
// add action, the "Kỳ lương" / "Cấu hình" / "Thưởng & Phạt" pills and the
// three tab bodies, all built at once and kept while hidden, one shown.
// Switching tabs leaves the location as it is. A language switch builds the
// page again on the tab, the period and the employee the owner picked.
class PayrollScreen final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        // The router's replace, for the section bar.
        std::function<void(const QString &)> replaceLocation;
    };

    PayrollScreen(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    int selectedTab() const { return m_tab; }
    void selectTab(int tab);
    QList<ChoicePill *> tabPills() const;
    PayPeriodsTab *periodsTab() const { return m_periods; }
    PayConfigTab *configTab() const { return m_config; }
    BonusPenaltyTab *bonusPenaltyTab() const { return m_bonus; }
    PageRefresh *pageRefresh() const { return m_refresh; }

private:
    void showTabAction();

    ProviderContainer &m_container;
    int m_tab = 0;
    QList<QPointer<ChoicePill>> m_pills;
    QStackedLayout *m_stack = nullptr;
    PayPeriodsTab *m_periods = nullptr;
    PayConfigTab *m_config = nullptr;
    BonusPenaltyTab *m_bonus = nullptr;
    QWidget *m_newPeriod = nullptr;
    QWidget *m_addItem = nullptr;
    QWidget *m_actions = nullptr;
    PageRefresh *m_refresh = nullptr;
};

// Reloads what the page shows: the salary components, the pay periods, the
// bonus tiers, the violation rules and every period's payslips, in that
// order (the violation counts are left to their dialog).
QCoro::Task<> refreshPayrollScreen(ProviderContainer &container);

}  // namespace quoven
