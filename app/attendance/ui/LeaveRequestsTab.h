#pragma once

#include "attendance/LeaveRequests.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace quoven {

class ProviderContainer;
template<class T>
class AsyncValueView;

// Pending requests first, then the others, each group in the server's order.
QList<LeaveRequest> orderedLeaveRequests(const QList<LeaveRequest> &requests);

// How the requests are laid out for a width: cards below 600, the table
// from 600, with the reason column from 900.
enum class LeaveRequestsLayout { cards, table, wideTable };
LeaveRequestsLayout leaveRequestsLayoutFor(int width);

// The "Đơn nghỉ" / "Requests" tab: every request of the store (the list
// with the key ""), with the decisions for holders of "hr.operate". The
// decisions run in the tab's place, so a reload meanwhile loses none.
class LeaveRequestsTab final : public QWidget
{
    Q_OBJECT
public:
    explicit LeaveRequestsTab(ProviderContainer &container, QWidget *parent = nullptr);

    LeaveRequestsLayout shownLayout() const { return m_layout; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildBody(const QList<LeaveRequest> &requests);
    void rebuildBody();

    ProviderContainer &m_container;
    AsyncValueView<QList<LeaveRequest>> *m_view = nullptr;
    QPointer<QWidget> m_holder;
    QPointer<QWidget> m_body;
    QList<LeaveRequest> m_requests;
    LeaveRequestsLayout m_layout = LeaveRequestsLayout::table;
};

}  // namespace quoven
