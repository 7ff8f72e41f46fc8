#pragma once

#include "payroll/EmployeeSalaryConfig.h"
#include "payroll/SalaryComponents.h"
#include "staff/Employee.h"
#include "staff/Organisation.h"
#include "staff/Positions.h"

#include <QList>
#include <QString>
#include <optional>

namespace quoven {

class AppLocalizations;

// The four pay modes, in the order every mode choice offers them.
QStringList payModeCodes();
// "Theo giờ" / "Hourly" and the rest; any other code reads as "HOUR".
QString payModeText(const AppLocalizations &texts, const QString &mode);
// The rate field's label by mode is the organisation page's
// payRateFieldLabel (staff/Organisation.h).

// The employee's option text: the full name, then " — " and the position
// and department names that are not empty, joined by " · ".
QString employeePickerLabel(const Employee &employee);

// An applied item's checkbox text: "− " for a deduction, else "+ ", the
// name, and in brackets the percent rounded to a whole number (a half going
// up) or the amount in đồng.
QString salaryComponentItemText(const SalaryComponent &component);

// A position pays when its rate is present and at least 1.
bool positionHasPay(const Position &position);

// What the chosen employee's position pays, as the starting point of their
// own rate: 0, "HOUR", 0 without a position.
struct PayBaseline
{
    qint64 rate = 0;
    QString mode = QStringLiteral("HOUR");
    qint64 overtime = 0;
    bool operator==(const PayBaseline &) const = default;
};
PayBaseline payBaselineOf(const std::optional<Position> &position);

// The note over the pay fields: no position, the override (a loading or
// failure text), a position without pay, or what the position pays.
QString positionPayNoteText(const AppLocalizations &texts, const std::optional<Employee> &employee,
                            const std::optional<Position> &position, const std::optional<QString> &overrideText);

// The fields of the pay form for one employee's loaded set-up: their own
// rate when they have one, else the position's (empty fields without one).
struct EmployeePayFields
{
    QString rateText;
    QString mode = QStringLiteral("HOUR");
    QString overtimeText;
    bool operator==(const EmployeePayFields &) const = default;
};
EmployeePayFields employeePayFieldsOf(const EmployeeSalaryConfig &config, const PayBaseline &baseline);

// The set-up a Save sends: rate 0 and mode "" (follow the position) when
// the fields still read the position's pay, else what was typed. The
// absent-day flag goes either way.
EmployeeSalaryConfig employeePayToSend(const PayBaseline &baseline, const QString &rateText, const QString &mode,
                                       const QString &overtimeText, bool deductAbsent);

}  // namespace quoven
