#pragma once

#include "reports/DashboardSummary.h"
#include "reports/ui/ReportWidgets.h"
#include "core/texts/AppTexts.h"

#include <optional>

namespace quoven {

// The staff clocked in now, each with the time on shift, and the next shift
// when one is given (the wide dashboard passes it).
class OnShiftCard final : public ReportCardBox
{
    Q_OBJECT
public:
    OnShiftCard(const QList<OnShiftStaff> &staff, const AppLocalizations &texts,
                const std::optional<NextShift> &nextShift, QWidget *parent = nullptr);
};

}  // namespace quoven
