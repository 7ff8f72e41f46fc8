/*
 * Maps status codes to chips with a translated label and a tone. Codes are compared exactly,
 * including case, and a code without a match falls through to a default instead of failing.
 */
#include "staff/ui/EmployeeStatusChip.h"

#include "staff/EmployeeRules.h"

#include "ui/StatusChip.h"

namespace quoven {

ChipTone employeeStatusTone(const QString &status)
{
    if (status == u"ACTIVE")
        return ChipTone::success;
    if (status == u"ON_LEAVE")
        return ChipTone::warning;
    if (status == u"TERMINATED")
        return ChipTone::neutral;
    // "PROBATION" has no test of its own and ends here together with unknown codes.
    return ChipTone::primary;
}

StatusChip *employeeStatusChip(const QString &status, const AppLocalizations &texts, bool dense, QWidget *parent)
{
    auto *chip = new StatusChip(employeeStatusLabel(status, texts), employeeStatusTone(status), std::nullopt, dense,
                                parent);
    chip->setObjectName(QStringLiteral("employee-status-chip"));
    return chip;
}

// Only "ACTIVE" gets the success tone. A state that is neither active nor erased is labelled
// locked, so a new state code would read as "Locked" until it gets its own branch.
StatusChip *loginStatusChip(const QString &accountState, const AppLocalizations &texts, QWidget *parent)
{
    QString label;
    if (accountState == u"ACTIVE")
        label = pickText(texts, QStringLiteral("Đang hoạt động"), QStringLiteral("Active"));
    else if (isAccountErased(accountState))
        label = pickText(texts, QStringLiteral("Đã xoá tài khoản Quoven"), QStringLiteral("Quoven account deleted"));
    else
        label = pickText(texts, QStringLiteral("Đã khoá"), QStringLiteral("Locked"));
    auto *chip = new StatusChip(label, accountState == u"ACTIVE" ? ChipTone::success : ChipTone::neutral,
                                std::nullopt, false, parent);
    chip->setObjectName(QStringLiteral("login-status-chip"));
    return chip;
}

}  // namespace quoven
