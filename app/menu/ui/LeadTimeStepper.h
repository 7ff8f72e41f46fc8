#pragma once

#include "core/texts/AppTexts.h"

#include <QWidget>
#include <functional>

namespace quoven {

// "−", the delivery-time label, "+": the forecast's lead days, 1 to 14, with
// the hint under it. Each button is off at its end.
class LeadTimeStepper final : public QWidget
{
    Q_OBJECT
public:
    LeadTimeStepper(int leadDays, std::function<void(int)> onChanged, const AppLocalizations &texts,
                    QWidget *parent = nullptr);
};

}  // namespace quoven
