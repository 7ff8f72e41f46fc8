#pragma once

#include "staff/Employee.h"
#include "staff/Positions.h"

#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <exception>
#include <memory>
#include <optional>

namespace quoven {

class HrRepository;

// PATCH "/employees/{id}" with employeeToJson of the record; the reply read
// as the saved record. Failures propagate.
QCoro::Task<Employee> updateEmployee(std::shared_ptr<HrRepository> repository, QString storeId, QString employeeId,
                                     Employee employee);

// The trimmed text when it is exactly ten characters and a date.
std::optional<QDate> parseDateOnly(const QString &text);
// The trimmed full name is not empty.
bool canSaveEmployeeForm(const QString &fullName);
// The late allowance to send: the trimmed text as a whole number of
// minutes, -1 (the store's default) for an empty text or one that is not a
// number.
qint64 lateGraceMinutesFromText(const QString &text);
// The edited texts with their length limits, in the order the form checks
// them: full name, phone, email, address, national ID, contact name,
// contact phone, note.
QList<QPair<QString, int>> employeeFormLengthFields(const Employee &draft);

// Whether a position may be chosen under a department: its own department,
// or none; every position without a department filter.
bool positionAllowedIn(const Position &position, const QString &departmentId);

// The id of the current employee who already holds the national ID: a 409
// whose "error" object names a non-empty "employee_id"; else none.
std::optional<QString> duplicateEmployeeIdOf(const std::exception_ptr &error);
// The form's error line for a failed save.
QString employeeFormErrorMessage(const std::exception_ptr &error, const AppLocalizations &texts);

}  // namespace quoven
