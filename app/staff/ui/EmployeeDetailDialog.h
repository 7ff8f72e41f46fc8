#pragma once

#include "staff/Employee.h"
#include "staff/EmployeeRules.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QStackedWidget;
class QVBoxLayout;

namespace quoven {

class ChoicePill;
class ProviderContainer;

// Opens another employee's profile from inside a form of the profile.
using EmployeeProfileOpener = std::function<void(QWidget *context, const QString &employeeId)>;

// What the profile shows of other areas; the shell hands them in. Without
// them the activity tab is a coming-soon page, ending a job warns of no
// pay period and Edit is not offered (the edit form carries the agreed pay,
// which the payroll area keeps).
struct EmployeeProfileHooks
{
    std::function<QWidget *(ProviderContainer &, const Employee &)> activityTab;
    PayPeriodsReader payPeriods;
    std::function<QCoro::Task<>(QWidget *context, ProviderContainer &, Employee, EmployeeProfileOpener)> editForm;
};

// The title row: avatar, name, the code · position · joined line and the
// status chip.
QWidget *employeeProfileHeader(const Employee &employee, const AppLocalizations &texts);

// The body of the profile dialog for one employee id: the record from the
// unfiltered list; while there is none (loading, failed, or an id the list
// lacks) the "Profile" title, a ring and Close only. Rebuilds when the
// record changes, keeping the selected tab.
class EmployeeDetailView final : public QWidget
{
    Q_OBJECT
public:
    EmployeeDetailView(ProviderContainer &container, QString employeeId, EmployeeProfileHooks hooks,
                       std::function<void()> close, QWidget *parent = nullptr);

    const std::optional<Employee> &shown() const { return m_shown; }
    int selectedTab() const { return m_tab; }
    void selectTab(int index);

private:
    void show(const std::optional<Employee> &employee);
    void rebuild();
    QWidget *actionsFor(const Employee &employee, QWidget *closeButton);

    ProviderContainer &m_container;
    QString m_id;
    EmployeeProfileHooks m_hooks;
    std::function<void()> m_close;
    std::optional<Employee> m_shown;
    bool m_built = false;
    int m_tab = 0;
    QVBoxLayout *m_column;
    QPointer<QStackedWidget> m_stack;
    QList<QPointer<ChoicePill>> m_pills;
};

// Opens the profile of one employee and completes when it closes.
QCoro::Task<> showEmployeeDetailDialog(QWidget *context, ProviderContainer &container, QString employeeId,
                                       EmployeeProfileHooks hooks);

}  // namespace quoven
