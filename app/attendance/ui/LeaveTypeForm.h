#pragma once

#include "attendance/LeaveTypes.h"
#include "core/texts/AppTexts.h"
#include "ui/OutcomeHost.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quoven {

class DialogRoute;
class HrRepository;
class ProviderContainer;

// What the form closes with: the typed name and days text and the paid flag.
struct LeaveTypeFormValues
{
    QString name;
    double days = 0;
    bool paid = true;
};

// The body a save sends: the form's name (trimmed), days and paid flag over
// the edited type's own carry-over and active flags, which the form does
// not show (a new type: no carry-over, active).
LeaveType leaveTypeToSave(const std::optional<LeaveType> &editing, const LeaveTypeFormValues &values);

// "Thêm loại phép" (none) or the edit form of `type`; on Save the form
// closes first and the type is then created or updated, its result shown on
// the window of `context`. Completes when that is over.
QCoro::Task<> openLeaveTypeForm(QWidget *context, ProviderContainer &container, std::optional<LeaveType> type);
void startLeaveTypeForm(QWidget *context, ProviderContainer &container, const std::optional<LeaveType> &type);

// One write of the types tab: `call` with the HR repository and the store,
// then on success a reload of the types; the result shows on the window the
// write was started from while that is there.
QCoro::Task<> runLeaveTypeWrite(OutcomeHost host, ProviderContainer *c,
                                std::function<QCoro::Task<>(std::shared_ptr<HrRepository>, QString)> call);

// The form's card for its route.
QWidget *buildLeaveTypeForm(DialogRoute &route, const AppLocalizations &texts, const std::optional<LeaveType> &type);

}  // namespace quoven
