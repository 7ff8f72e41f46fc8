#pragma once

#include "attendance/LeaveTypes.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace quoven {

class HrRepository;

// The leave page's writes under the store's HR base. Every id goes into
// the path through apiPath, so an empty one fails before anything is sent;
// replies are not read and failures reach the caller unchanged.

// POST "/leave-requests/{id}/approve", no body.
QCoro::Task<> approveLeaveRequest(std::shared_ptr<HrRepository> repository, QString storeId, QString requestId);
// POST "/leave-requests/{id}/reject" with {"note": note}.
QCoro::Task<> rejectLeaveRequest(std::shared_ptr<HrRepository> repository, QString storeId, QString requestId,
                                 QString note);

// POST "/leave-types/defaults", no body; the server adds nothing twice.
QCoro::Task<> createDefaultLeaveTypes(std::shared_ptr<HrRepository> repository, QString storeId);
// POST "/leave-types" with the type's body when adding, else PATCH
// "/leave-types/{id}".
QCoro::Task<> saveLeaveType(std::shared_ptr<HrRepository> repository, QString storeId, LeaveType type, bool adding);
// DELETE "/leave-types/{id}".
QCoro::Task<> deleteLeaveType(std::shared_ptr<HrRepository> repository, QString storeId, QString typeId);

// The days-per-year text of the leave type form: empty reads as 0 (no
// limit); "12", "12.5" and "12,5" read as numbers; anything else, or a
// number below 0, reads as none, and the form sends nothing.
std::optional<double> readLeaveDaysText(const QString &text);

}  // namespace quoven
