#pragma once

#include "core/texts/AppTexts.h"
#include "ui/AppNoticeBanner.h"

namespace quoven {

// The amber note that the payroll figures are only for reference: the
// system neither pays wages nor files taxes. Shown above the pay periods,
// the payroll set-up and inside a payslip.
class PayrollDisclaimerNote final : public AppNoticeBanner
{
    Q_OBJECT
public:
    explicit PayrollDisclaimerNote(const AppLocalizations &texts, QWidget *parent = nullptr);
};

QString payrollDisclaimerText(const AppLocalizations &texts);

}  // namespace quoven
