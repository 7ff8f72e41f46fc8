#pragma once

#include "reports/DashboardSummary.h"
#include "core/texts/AppTexts.h"

#include <QWidget>

namespace quoven {

// One row of the dashboard's recent orders: number, items, place, total and
// a status chip. Wide: fixed columns under the card's header (64, rest, 90,
// 110, 108); narrow: the number, the items over the place, the total over
// the chip. Rows do not react to presses.
class RecentOrderRow final : public QWidget
{
    Q_OBJECT
public:
    RecentOrderRow(const RecentOrder &order, const AppLocalizations &texts, bool wide, QWidget *parent = nullptr);
};

}  // namespace quoven
