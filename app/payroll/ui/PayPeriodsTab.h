#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

namespace quoven {

class ProviderContainer;

// The "Kỳ lương" tab of the payroll page: the disclaimer, the period list
// with its choice of period, the chosen period's panel and its payslips.
// The chosen period survives tab switches and is dropped with the page.
class PayPeriodsTab final : public QWidget
{
    Q_OBJECT
public:
    explicit PayPeriodsTab(ProviderContainer &container, QWidget *parent = nullptr);

private:
    ProviderContainer &m_container;
};

// "Tạo kỳ lương": this month's dates to start with, the presets, both
// pickers and the end-before-start line; Save closes it and creates the
// period. Completes when the dialog closes.
QCoro::Task<void> showNewPayPeriodDialog(QWidget *context, ProviderContainer &container);

}  // namespace quoven
