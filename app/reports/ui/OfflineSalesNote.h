#pragma once

#include "reports/SalesReport.h"
#include "core/texts/AppTexts.h"

#include <QWidget>

namespace quoven {

// Under the sales figures: how many of the range's orders were sold offline
// and for how much (already in the revenue), with chips for price
// differences and stock not deducted. Empty and of no size without offline
// orders.
class OfflineSalesNote final : public QWidget
{
    Q_OBJECT
public:
    OfflineSalesNote(const DailySalesSummary &summary, const AppLocalizations &texts, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_shown;
};

}  // namespace quoven
