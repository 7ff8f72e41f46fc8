#pragma once

#include "staff/Employee.h"
#include "staff/EmployeeRules.h"

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace quoven {

class ProviderContainer;

// The three writes on one employee, each behind its confirmation. They hold
// ids and copies, not the widget that started them, show their outcome over
// the window that is still there, and run one at a time per employee: a
// press while one runs (its confirmation open included) is ignored. Each
// completes when its outcome has been shown.

// Warns (with the pay periods still open), then DELETE; the lists reload
// whatever the outcome.
QCoro::Task<> confirmEndEmployment(QWidget *context, ProviderContainer &container, Employee employee,
                                   PayPeriodsReader payPeriods);
// Locks a working login after asking; reopens a locked one at once.
QCoro::Task<> confirmDisableStaffLogin(QWidget *context, ProviderContainer &container, Employee employee);
// Asks, then has the server mail a reset link; no password is ever shown.
QCoro::Task<> confirmStaffPasswordReset(QWidget *context, ProviderContainer &container, QString employeeId,
                                        QString fullName);

// Whether one of the three runs for this employee now.
bool isEmployeeActionRunning(const QString &employeeId);

}  // namespace quoven
