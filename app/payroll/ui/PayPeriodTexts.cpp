/*
 * Turns pay periods and payslips into what the payroll screens print: chip faces, rate lines, hour
 * and money texts, and the set of controls a period offers. The functions keep no state between
 * calls. The face functions decide wording and tone, and the chip functions wrap that answer in a
 * new StatusChip. The three hour formatters differ in decimals and separator, so one cannot stand
 * in for another.
 */
#include "payroll/ui/PayPeriodTexts.h"

#include "ui/Format.h"
#include "ui/StatusChip.h"

#include <cmath>

namespace quoven {

PayChipFace payPeriodStatusFace(const AppLocalizations &texts, const QString &status)
{
    if (status == u"LOCKED")
        return {pickText(texts, QStringLiteral("Đã chốt"), QStringLiteral("Locked")), ChipTone::success};
    if (status == u"PAID")
        return {pickText(texts, QStringLiteral("Đã trả"), QStringLiteral("Paid")), ChipTone::primary};
    return {pickText(texts, QStringLiteral("Nháp"), QStringLiteral("Draft")), ChipTone::warning};
}

StatusChip *payPeriodStatusChip(const AppLocalizations &texts, const QString &status)
{
    const PayChipFace face = payPeriodStatusFace(texts, status);
    auto *chip = new StatusChip(face.text, face.tone, std::nullopt, true);
    chip->setObjectName(QStringLiteral("payPeriodStatus"));
    return chip;
}

// The order of the tests decides: one paid leave day with 20 of 22 days worked gives onLeave, not
// missingDays. With standardWorkDays at 0 the second test cannot match, so even zero days worked
// reads as ready.
PayslipStatus payslipStatusOf(const Payslip &payslip)
{
    if (payslip.paidLeaveDays >= 1)
        return PayslipStatus::onLeave;
    if (payslip.standardWorkDays > 0 && payslip.daysWorked < payslip.standardWorkDays)
        return PayslipStatus::missingDays;
    return PayslipStatus::ready;
}

PayChipFace payslipStatusFace(const AppLocalizations &texts, PayslipStatus status)
{
    switch (status) {
    case PayslipStatus::onLeave:
        return {pickText(texts, QStringLiteral("Nghỉ phép"), QStringLiteral("On leave")), ChipTone::info};
    case PayslipStatus::missingDays:
        return {pickText(texts, QStringLiteral("Thiếu công"), QStringLiteral("Missing days")), ChipTone::warning};
    case PayslipStatus::ready:
        break;
    }
    return {pickText(texts, QStringLiteral("Sẵn sàng"), QStringLiteral("Ready")), ChipTone::success};
}

StatusChip *payslipStatusChip(const AppLocalizations &texts, const Payslip &payslip)
{
    const PayChipFace face = payslipStatusFace(texts, payslipStatusOf(payslip));
    auto *chip = new StatusChip(face.text, face.tone);
    chip->setObjectName(QStringLiteral("payslipStatus"));
    return chip;
}

QString payRateLine(const AppLocalizations &texts, const Payslip &payslip)
{
    // Tested before the mode, so a payslip without a rate gives an empty line in every mode.
    if (payslip.salaryRate < 1)
        return {};
    const QString rate = formatMoney(payslip.salaryRate);
    if (payslip.salaryMode == u"MONTH")
        return pickText(texts, QStringLiteral("Lương tháng "), QStringLiteral("Monthly salary ")) + rate;
    if (payslip.salaryMode == u"DAY") {
        const QString days = QString::number(payslip.daysWorked);
        return pickText(texts, QStringLiteral("Đơn giá ") + rate + QStringLiteral("/ngày công · ") + days + QStringLiteral(" công"),
                        QStringLiteral("Rate ") + rate + QStringLiteral("/workday · ") + days + QStringLiteral(" days"));
    }
    if (payslip.salaryMode == u"SHIFT")
        return pickText(texts, QStringLiteral("Đơn giá ") + rate + QStringLiteral("/ca"),
                        QStringLiteral("Rate ") + rate + QStringLiteral("/shift"));
    const QString hours = hoursText(payslip.minutesWorked);
    return pickText(texts, QStringLiteral("Đơn giá ") + rate + QStringLiteral("/giờ · ") + hours + QStringLiteral(" giờ"),
                    QStringLiteral("Rate ") + rate + QStringLiteral("/hour · ") + hours + QStringLiteral(" hours"));
}

QString hoursText(qint64 minutes)
{
    QString text = QString::number(double(minutes) / 60.0, 'f', 2);
    // The text has two decimals here, so the point stops the loop before it reaches the whole
    // part: 600 minutes give "10.00", then "10.", and the next step leaves "10". 510 minutes give
    // "8.50", then "8.5", and finally "8,5".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text.replace(u'.', u',');
}

QString overtimeHoursText(double hours)
{
    // Wholeness is judged before rounding, which is why 1.96 keeps its decimal and prints "2,0"
    // while 2.0 prints "2". Infinity and NaN count as not whole.
    const bool whole = std::isfinite(hours) && std::floor(hours) == hours;
    return QString::number(hours, 'f', whole ? 0 : 1).replace(u'.', u',');
}

QString signedAdjustmentText(qint64 amount)
{
    if (amount == 0)
        return QStringLiteral("–");
    if (amount > 0)
        return u'+' + formatMoney(amount);
    // The sign is written separately and the amount negated, so formatMoney receives a positive
    // number: for -50000 it gets 50000.
    return QStringLiteral("−") + formatMoney(-amount);
}

QString payslipListHoursText(qint64 minutes)
{
    return QString::number(double(minutes) / 60.0, 'f', 1);
}

double totalOvertimeHours(const QList<Payslip> &payslips)
{
    // Minutes are added as integers and divided once at the end, so no rounding builds up per
    // payslip: 50 and 40 minutes make 90, which gives 1.5.
    qint64 minutes = 0;
    for (const Payslip &payslip : payslips)
        minutes += payslip.otMinutes;
    return double(minutes) / 60.0;
}

PayPeriodControls payPeriodControlsFor(const PayrollPeriod &period)
{
    const bool draft = period.status == u"DRAFT";
    PayPeriodControls controls;
    controls.counts = draft;
    // calculate and recalculate split the draft case by payslip count, so they are never both on.
    // A draft with no payslips offers counts, calculate and remove; one with 3 offers counts,
    // recalculate, view, remove and lock.
    controls.calculate = draft && period.payslipCount == 0;
    controls.recalculate = draft && period.payslipCount != 0;
    controls.view = period.payslipCount > 0;
    controls.remove = draft;
    controls.lock = draft && period.payslipCount > 0;
    return controls;
}

}  // namespace quoven
