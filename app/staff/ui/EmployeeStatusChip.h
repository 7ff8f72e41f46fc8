#pragma once

#include "core/texts/AppTexts.h"
#include "ui/ChipTone.h"

#include <QString>

class QWidget;

namespace quoven {

class StatusChip;

// The tone of an employee status; unknown codes take PROBATION's.
ChipTone employeeStatusTone(const QString &status);
// Never outlined; dense in list rows, regular in the profile header.
StatusChip *employeeStatusChip(const QString &status, const AppLocalizations &texts, bool dense,
                               QWidget *parent = nullptr);
// The login state's chip: "Active", "Quoven account deleted" or "Locked".
StatusChip *loginStatusChip(const QString &accountState, const AppLocalizations &texts, QWidget *parent = nullptr);

}  // namespace quoven
