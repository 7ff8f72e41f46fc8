#pragma once

#include "staff/ui/EmployeeList.h"
#include "staff/ui/OrganisationTab.h"

#include "core/state/Providers.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QStackedWidget;

namespace quoven {

class HrSectionScaffold;

// The people page ("/hr/employees"): the employee list and the departments
// and positions, switched in place by the first two pills of the HR bar
// (the location keeps its query); "?tab=org" opens the second. It tells the
// shell its title and whether the header's search box applies, one frame
// after each switch, and gives both back when it goes.
class EmployeesScreen final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        EmployeeList::Settings list;
        OrganisationTab::Settings org;
        // The shell's title holder for this page, and its search switch.
        const StateProvider<std::optional<QString>> *title = nullptr;
        std::function<bool()> pageSearchActive;
        std::function<void(bool)> setPageSearchActive;
        // The router's replace, for the other sections' pills.
        std::function<void(const QString &)> replaceLocation;
        // The route's query `tab`, read once when the page opens.
        QString tabQuery;
        // Instead of the create-invite dialog (tests); `done(true)` when a
        // code was made.
        std::function<void(QWidget *context, std::function<void(bool)> done)> addEmployee;
    };
    EmployeesScreen(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);
    ~EmployeesScreen() override;

    int tab() const { return m_tab; }
    void setTab(int tab);
    QWidget *mainAction() const { return m_action; }
    OrganisationTab *organisationTab() const { return m_org; }
    EmployeeList *employeeList() const { return m_list; }
    // Reloads every employee list, the departments and the positions.
    void refresh();

private:
    void rebuildBar();
    // Every text again in the language now chosen; what was picked stays.
    void retext();
    void scheduleShellUpdate();
    void updateShell();
    void runMainAction();

    ProviderContainer &m_container;
    Settings m_settings;
    int m_tab = 0;
    bool m_shellScheduled = false;
    QWidget *m_barSlot;
    QPointer<HrSectionScaffold> m_bar;
    QPointer<QWidget> m_action;
    QStackedWidget *m_stack;
    EmployeeList *m_list;
    OrganisationTab *m_org;
};

}  // namespace quoven
