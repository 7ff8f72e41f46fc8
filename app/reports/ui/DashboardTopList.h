#pragma once

#include "reports/SalesReport.h"
#include "core/texts/AppTexts.h"

#include <QWidget>

namespace quoven {

// The sales report's top sellers: the first `limit` (5) in the order
// received. Narrow: "1. name", the quantity and a bar against the largest
// quantity shown; wide: the rank in a circle, the name and "n phần". The
// placeholder without items.
class DashboardTopList final : public QWidget
{
    Q_OBJECT
public:
    DashboardTopList(const QList<BestSeller> &items, const AppLocalizations &texts, bool wide, int limit = 5,
                     QWidget *parent = nullptr);
};

}  // namespace quoven
