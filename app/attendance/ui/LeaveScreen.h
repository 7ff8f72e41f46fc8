#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QStackedLayout;

namespace quoven {

class ChoicePill;
class LeaveRequestsTab;
class LeaveTypesList;
class PageRefresh;
class ProviderContainer;

// The leave page ("/hr/leave"): the HR section bar (with "Thêm loại phép"
// for holders of "hr.write"), the "Đơn nghỉ" / "Loại phép" pills and both
// tab bodies kept alive, one shown. Its refresh reloads the types and every
// request list.
class LeaveScreen final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        // The router's replace, for the section bar.
        std::function<void(const QString &)> replaceLocation;
    };

    LeaveScreen(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    int selectedTab() const { return m_tab; }
    void selectTab(int tab);
    LeaveRequestsTab *requestsTab() const { return m_requests; }
    LeaveTypesList *typesList() const { return m_types; }

private:
    void updateAddAction();

    ProviderContainer &m_container;
    int m_tab = 0;
    QList<QPointer<ChoicePill>> m_pills;
    QStackedLayout *m_stack = nullptr;
    LeaveRequestsTab *m_requests = nullptr;
    LeaveTypesList *m_types = nullptr;
    QPointer<QWidget> m_addAction;
    PageRefresh *m_refresh = nullptr;
};

}  // namespace quoven
