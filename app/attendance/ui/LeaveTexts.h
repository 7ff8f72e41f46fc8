#pragma once

#include "core/texts/AppTexts.h"
#include "ui/ChipTone.h"

#include <QString>
#include <optional>

namespace quoven {

struct LeaveRequest;

// A number of days as the leave screens write it: whole numbers without a
// point (2, 0, -1), others in their shortest decimal form (0.5, 1.5).
QString formatDayCount(double days);

// A leave's first and last day, short: "03/06", "03–05/06", "28/06 – 02/07",
// "31/12/25 – 02/01/26". Texts that do not read as dates are shown as sent.
QString leaveDateRangeText(const QString &from, const QString &to);

// The muted balance line under a pending request; none without a balance.
std::optional<QString> leaveBalanceLine(const LeaveRequest &request, const AppLocalizations &texts);
// The warning under a pending request whose days are already rostered.
std::optional<QString> leaveRosteredWarning(const LeaveRequest &request, const AppLocalizations &texts);
// The decision note of a decided request: "Lý do từ chối" for a rejection,
// "Ghi chú" otherwise, since an approval's note is no reason for refusing.
std::optional<QString> leaveDecisionNoteLine(const LeaveRequest &request, const AppLocalizations &texts);
// The day count with its unit: "2 ngày" / "2 days".
QString leaveDaysText(double days, const AppLocalizations &texts);

struct LeaveChip
{
    QString label;
    ChipTone tone;
    bool operator==(const LeaveChip &) const = default;
};
// The chip of a status; any status it does not know reads as pending.
LeaveChip leaveStatusChip(const QString &status, const AppLocalizations &texts);

}  // namespace quoven
