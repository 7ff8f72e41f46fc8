#pragma once

#include "attendance/ui/LeaveRequestParts.h"

#include <QList>
#include <QScrollArea>

namespace quoven {

// The table of leave requests from a width of 600: a header of column
// titles, then a divider and a LeaveRequestRow per request. Wide (from 900)
// it adds the reason column and widens the fixed ones.
class LeaveRequestList final : public QScrollArea
{
    Q_OBJECT
public:
    LeaveRequestList(const QList<LeaveRequest> &requests, bool wide, const LeaveRequestHooks &hooks,
                     QWidget *parent = nullptr);
    bool isWide() const { return m_wide; }

private:
    bool m_wide;
};

}  // namespace quoven
