#pragma once

#include "payroll/SalaryComponents.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace quoven {

class HrRepository;

// What the allowance or deduction form holds when Save is pressed: the
// typed texts and the two choices.
struct SalaryComponentFormValues
{
    QString name;
    QString kind = QStringLiteral("ALLOWANCE");
    QString calc = QStringLiteral("FIXED");
    QString amountText;
    QString percentText;
};

// The percent as typed: a decimal number with a point or a comma ("2.5",
// "2,5"), spaces around allowed; blank reads as 0. None for anything else,
// which the form refuses rather than sending as 0. The range is the
// server's to judge.
std::optional<double> readComponentPercent(const QString &text);

// The component a save sends: the trimmed name, the choices, the amount of
// a fixed item or the percent of a percent item (the other one 0), and the
// edited item's own active flag (a new one is active). None when the
// percent of a percent item does not read as a number.
std::optional<SalaryComponent> salaryComponentToSave(const std::optional<SalaryComponent> &editing,
                                                     const SalaryComponentFormValues &values);

// What the form's fields start with: the grouped amount of a fixed item
// ("1.500.000"), the percent of a percent item as a decimal ("10.0",
// "2.5"); blank for a new item, the other calc, or a 0.
QString componentAmountStartText(const std::optional<SalaryComponent> &component);
QString componentPercentStartText(const std::optional<SalaryComponent> &component);

// The value a row shows: a percent with two decimals when it has a fraction
// and none when whole ("10%", "12.50%"), else the money of the amount.
QString salaryComponentValueText(const SalaryComponent &component);

// POST "/salary-components", PATCH and DELETE "/salary-components/{id}"
// under the store's HR base; the answers are not read. An id that cannot
// name one item is refused before anything is sent.
QCoro::Task<> createSalaryComponent(std::shared_ptr<HrRepository> repository, QString storeId,
                                    SalaryComponent component);
QCoro::Task<> updateSalaryComponent(std::shared_ptr<HrRepository> repository, QString storeId, QString componentId,
                                    SalaryComponent component);
QCoro::Task<> deleteSalaryComponentRequest(std::shared_ptr<HrRepository> repository, QString storeId,
                                           QString componentId);

// The name of a write of the store's components among the writes under way
// (core/state/WritesUnderWay.h): the list takes one write at a time.
QString salaryComponentWriteName(const QString &storeId);

}  // namespace quoven
