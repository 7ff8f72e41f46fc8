#pragma once

#include "payroll/PayrollPeriod.h"
#include "payroll/Payslips.h"

#include "core/enums/EnumText.h"
#include "core/texts/AppTexts.h"
#include "ui/ChipTone.h"

#include <QList>
#include <QString>

namespace quoven {

class StatusChip;

// What a chip says and in which tone.
struct PayChipFace
{
    QString text;
    ChipTone tone = ChipTone::neutral;
    bool operator==(const PayChipFace &) const = default;
};

// "LOCKED" is "Đã chốt" / "Locked" (success), "PAID" "Đã trả" / "Paid"
// (primary); any other status, however spelt, reads "Nháp" / "Draft"
// (warning).
PayChipFace payPeriodStatusFace(const AppLocalizations &texts, const QString &status);
// The dense chip of that face.
StatusChip *payPeriodStatusChip(const AppLocalizations &texts, const QString &status);

// Where a payslip stands: paid leave in the period first, then fewer days
// worked than the period expects (only when it expects some), else ready.
QUOVEN_ENUM(PayslipStatus, ready, missingDays, onLeave)
PayslipStatus payslipStatusOf(const Payslip &payslip);
PayChipFace payslipStatusFace(const AppLocalizations &texts, PayslipStatus status);
// The chip (not dense) of the payslip's status.
StatusChip *payslipStatusChip(const AppLocalizations &texts, const Payslip &payslip);

// How the payslip's rate reads, by its pay mode; "" without a rate (below
// 1 đồng). A mode other than MONTH, DAY and SHIFT is paid by the hour.
QString payRateLine(const AppLocalizations &texts, const Payslip &payslip);
// Hours from minutes with at most two decimals and a comma, in both
// languages: 510 "8,5", 480 "8", 500 "8,33".
QString hoursText(qint64 minutes);
// Overtime hours: one decimal when there is a fractional part, none when
// whole, with a comma: 2.5 "2,5", 2.0 "2", 1.96 "2,0".
QString overtimeHoursText(double hours);
// A reward or penalty total: "–" for none, "+" or "−" (minus sign) before
// the money.
QString signedAdjustmentText(qint64 amount);
// The payslip list's hours: exactly one decimal with a point (510 "8.5").
QString payslipListHoursText(qint64 minutes);
// The period's overtime: the payslips' overtime minutes in hours.
double totalOvertimeHours(const QList<Payslip> &payslips);

// The controls a period offers by its status and payslips: the draft's own
// (counts, calculate or recalculate, delete, and lock once it has
// payslips) only for the exact status "DRAFT"; View whenever it has
// payslips.
struct PayPeriodControls
{
    bool counts = false;
    bool calculate = false;
    bool recalculate = false;
    bool view = false;
    bool remove = false;
    bool lock = false;
    bool operator==(const PayPeriodControls &) const = default;
};
PayPeriodControls payPeriodControlsFor(const PayrollPeriod &period);

}  // namespace quoven
