#pragma once

#include "attendance/ui/LeaveRequestParts.h"

#include <QWidget>

namespace quoven {

// One leave request as a card, for narrow windows: the person and the status
// chip, type and days, the dates, the reason given, then for a pending
// request the balance, the rostered warning and (with the right to operate
// HR) Approve and Reject; for a decided one the approver and the note.
class LeaveRequestCard final : public QWidget
{
    Q_OBJECT
public:
    LeaveRequestCard(const LeaveRequest &request, const LeaveRequestHooks &hooks, QWidget *parent = nullptr);
    QString requestId() const { return m_id; }

private:
    QString m_id;
};

}  // namespace quoven
