#pragma once

#include "attendance/LeaveRequests.h"
#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace quoven {

class ProviderContainer;

// Approves (after a yes) or rejects (after a reason) one request. Nothing is
// sent unless the dialog closed with a decision while `context` was still
// there; the outcome shows on the window that held `context`, also when the
// page has gone meanwhile. A success reloads the request list; a failure
// leaves it as it is. Never fails.
QCoro::Task<> decideLeaveRequest(QWidget *context, ProviderContainer &container, LeaveRequest request, bool approve);
// The same, started and left to run.
void startLeaveDecision(QWidget *context, ProviderContainer &container, const LeaveRequest &request, bool approve);

}  // namespace quoven
