#pragma once

#include "reports/DashboardSummary.h"
#include "core/texts/AppTexts.h"

#include <QWidget>
#include <functional>

namespace quoven {

// One row of the dashboard's recent orders: number, items, place, total and
// a status chip. Wide: fixed columns under the card's header (64, rest, 90,
// 110, 108); narrow: the number, the items over the place, the total over
// the chip. With `onOpen` a click on the row opens the order.
class RecentOrderRow final : public QWidget
{
    Q_OBJECT
public:
    RecentOrderRow(const RecentOrder &order, const AppLocalizations &texts, bool wide,
                   std::function<void()> onOpen = {}, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onOpen;
    bool m_pressed = false;
};

}  // namespace quoven
