/*
 * Supplies the texts and the field logic of the employee pay form, as plain functions without
 * state of their own. payBaselineOf reduces a position to the pay it offers, employeePayFieldsOf
 * fills the fields from the employee's own rate or from that baseline, and employeePayToSend
 * compares the fields with the baseline again when saving. Both steps need the same baseline, or
 * an employee who follows the position would be saved with a rate of their own.
 */
#include "payroll/EmployeePay.h"

#include "core/texts/AppTexts.h"
#include "ui/Format.h"

#include <cmath>

namespace quoven {

QStringList payModeCodes()
{
    return {QStringLiteral("HOUR"), QStringLiteral("SHIFT"), QStringLiteral("DAY"), QStringLiteral("MONTH")};
}

QString payModeText(const AppLocalizations &texts, const QString &mode)
{
    if (mode == u"SHIFT")
        return pickText(texts, QStringLiteral("Theo ca"), QStringLiteral("Per shift"));
    if (mode == u"DAY")
        return pickText(texts, QStringLiteral("Theo ngày công"), QStringLiteral("Per day worked"));
    if (mode == u"MONTH")
        return pickText(texts, QStringLiteral("Theo tháng"), QStringLiteral("Monthly"));
    // HOUR has no test of its own and shares this line with unknown and empty codes.
    return pickText(texts, QStringLiteral("Theo giờ"), QStringLiteral("Hourly"));
}

QString employeePickerLabel(const Employee &employee)
{
    QStringList parts;
    if (!employee.positionName.isEmpty())
        parts.append(employee.positionName);
    if (!employee.departmentName.isEmpty())
        parts.append(employee.departmentName);
    // Returning early keeps the dash from trailing after a name that has neither a position nor a
    // department.
    if (parts.isEmpty())
        return employee.fullName;
    return employee.fullName + QStringLiteral(" — ") + parts.join(QStringLiteral(" · "));
}

QString salaryComponentItemText(const SalaryComponent &component)
{
    // The deduction sign is the real minus character U+2212, not a hyphen. For the percent below,
    // 2.5 gives 3 and 2.4 gives 2; the added 1e-9 lifts a value just under the half, such as
    // 2.4999999999, up to 3 as well.
    const QString sign = component.kind == u"DEDUCTION" ? QStringLiteral("\u2212 ") : QStringLiteral("+ ");
    // A half goes up, also for the value stored as 2.4999… for 2.5.
    const QString value = component.calc == u"PERCENT"
                              ? QString::number(qint64(std::floor(component.percent + 0.5 + 1e-9))) + u'%'
                              : formatMoney(component.amount);
    return sign + component.name + QStringLiteral(" (") + value + u')';
}

bool positionHasPay(const Position &position)
{
    // The presence test has to come first, as the rate is optional. positionPayNoteText relies on
    // this result when it dereferences the rate.
    return position.salaryRate && *position.salaryRate >= 1;
}

PayBaseline payBaselineOf(const std::optional<Position> &position)
{
    PayBaseline baseline;
    if (!position)
        return baseline;
    // A rate of 0 in the baseline means there is nothing to follow, whether the position is
    // missing or just has no rate.
    baseline.rate = position->salaryRate.value_or(0);
    baseline.mode = position->salaryMode.value_or(QStringLiteral("HOUR"));
    baseline.overtime = position->otRatePerHour.value_or(0);
    return baseline;
}

QString positionPayNoteText(const AppLocalizations &texts, const std::optional<Employee> &employee,
                            const std::optional<Position> &position, const std::optional<QString> &overrideText)
{
    // The order of the cases matters: an employee without a position gets this note even when an
    // override is given, and the override comes before the position is examined, since while
    // loading or after a failure there may be none to describe.
    if (!employee || employee->positionId.isEmpty())
        return pickText(texts, QStringLiteral("Nhân viên chưa gắn vị trí — nhập mức lương riêng."),
                        QStringLiteral("No position assigned — enter an individual pay rate."));
    if (overrideText)
        return *overrideText;
    // The name comes from the employee record here because the position itself may be absent.
    if (!position || !positionHasPay(*position))
        return pickText(texts,
                        QStringLiteral("Vị trí ") + employee->positionName
                            + QStringLiteral(" chưa đặt lương — hãy nhập mức riêng bên dưới."),
                        QStringLiteral("Position ") + employee->positionName
                            + QStringLiteral(" has no pay set — enter an individual rate below."));
    const QString pay = formatMoney(*position->salaryRate) + QStringLiteral(" · ")
                        + payRateFieldLabel(texts, position->salaryMode.value_or(QStringLiteral("HOUR")));
    return pickText(texts, QStringLiteral("Đang theo lương vị trí ") + position->name + QStringLiteral(": ") + pay,
                    QStringLiteral("Using position pay ") + position->name + QStringLiteral(": ") + pay);
}

EmployeePayFields employeePayFieldsOf(const EmployeeSalaryConfig &config, const PayBaseline &baseline)
{
    EmployeePayFields fields;
    // The three fields come from one source and are not mixed: an employee with rate 0 and an
    // overtime rate of 20000 sees the position's overtime, not the 20000. An overtime of 0 is
    // shown as an empty field.
    if (config.salaryRate >= 1) {
        fields.rateText = groupThousands(config.salaryRate);
        fields.mode = config.salaryMode.isEmpty() ? QStringLiteral("HOUR") : config.salaryMode;
        fields.overtimeText = config.otRatePerHour == 0 ? QString() : groupThousands(config.otRatePerHour);
    } else if (baseline.rate >= 1) {
        fields.rateText = groupThousands(baseline.rate);
        fields.mode = baseline.mode;
        fields.overtimeText = baseline.overtime == 0 ? QString() : groupThousands(baseline.overtime);
    }
    return fields;
}

EmployeeSalaryConfig employeePayToSend(const PayBaseline &baseline, const QString &rateText, const QString &mode,
                                       const QString &overtimeText, bool deductAbsent)
{
    const qint64 rate = parseDigits(rateText);
    const qint64 overtime = parseDigits(overtimeText);
    // The component ids are not filled in here; saveEmployeeSalaryConfig takes them as an argument
    // of their own.
    EmployeeSalaryConfig config;
    config.deductAbsent = deductAbsent;
    // All three values have to match. With a baseline of 30000, HOUR and 5000, the same fields are
    // sent as rate 0 and mode "", but changing only the overtime to 6000 sends 30000, HOUR and
    // 6000 as the employee's own pay. The test for a rate above 0 keeps empty fields from counting
    // as following a position that has no pay.
    const bool follows = baseline.rate > 0 && rate == baseline.rate && mode == baseline.mode
                         && overtime == baseline.overtime;
    if (follows) {
        config.salaryRate = 0;
        config.salaryMode = QString();
        config.otRatePerHour = 0;
    } else {
        config.salaryRate = rate;
        config.salaryMode = mode;
        config.otRatePerHour = overtime;
    }
    return config;
}

}  // namespace quoven
