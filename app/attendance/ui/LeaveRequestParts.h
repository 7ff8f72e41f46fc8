#pragma once

#include "attendance/LeaveRequests.h"
#include "core/texts/AppTexts.h"

#include <QString>
#include <functional>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace quoven {

class ProviderContainer;

// What a request's row or card may do: decide it (approve on or off) when
// the user may operate HR, in the page's own place so that a rebuilt row
// does not swallow it.
struct LeaveRequestHooks
{
    AppLocalizations texts = AppLocalizationsVi();
    bool mayOperate = false;
    std::function<void(const LeaveRequest &, bool approve)> decide;
};

// Whether the signed-in user may do what `right` guards on the leave page:
// the owner always, anyone else when the permission set holds it. It only
// decides which controls show; the server checks every write.
bool leaveUserHolds(ProviderContainer &container, const QString &right);

// The lines under a request: for a pending one the balance and the rostered
// warning, for a decided one the approver and the decision note; none when
// nothing applies.
QWidget *leaveRequestDetails(const LeaveRequest &request, const AppLocalizations &texts);
// Approve and Reject for a pending request when the user may operate HR
// (side by side when wide, stacked otherwise), else the status chip.
QWidget *leaveRequestActions(const LeaveRequest &request, bool wide, const LeaveRequestHooks &hooks);
// Approve and a plain Reject side by side, equally wide (the card's).
QWidget *leaveDecisionButtons(const LeaveRequest &request, bool stacked, bool destructiveReject,
                              const LeaveRequestHooks &hooks);

// One line of the table: employee, type, dates, the reason (only when wide
// and given) and status, with the same widths in the header and the rows.
QHBoxLayout *leaveTableLine(bool wide, QWidget *employee, QWidget *type, QWidget *dates, QWidget *reason,
                            QWidget *status);

// Plain-text labels of the leave screens.
QLabel *leaveLine(const QString &text, double px, int weight, const QColor &colour, const QString &name,
                  int maxLines = 1);
// The type text: the name, and " · Không lương" for an unpaid type.
QString leaveTypeText(const LeaveRequest &request, const AppLocalizations &texts);

}  // namespace quoven
