#pragma once

#include "attendance/ui/LeaveRequestParts.h"

#include <QWidget>

namespace quoven {

// One request's line of the leave table (avatar and name, with the reason
// under it when narrow; type; dates and days; the reason column when wide;
// the actions or status chip) and the details under it.
class LeaveRequestRow final : public QWidget
{
    Q_OBJECT
public:
    LeaveRequestRow(const LeaveRequest &request, bool wide, const LeaveRequestHooks &hooks, QWidget *parent = nullptr);
};

}  // namespace quoven
