#pragma once

#include "payroll/PayrollPeriod.h"
#include "payroll/Payslips.h"

#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <optional>

class QWidget;

namespace quoven {

class DialogRoute;
class ProviderContainer;

// "Xem phiếu": every payslip of the period in one table (name, hours with
// one decimal and a point, gross, net), each name opening that payslip,
// over the period's payslip list with its own failure view and Retry.
DialogRoute *openPayslipListDialog(QWidget *context, ProviderContainer &container, const PayrollPeriod &period);

// One payslip: its period (when given) and days, the disclaimer, its rate,
// the server's lines in order (a deduction after "−" in red) and the net
// pay. It adds nothing up itself.
DialogRoute *openPayslipDetail(QWidget *context, const AppLocalizations &texts, const Payslip &payslip,
                               std::optional<PayrollPeriod> period);
// The same; completes when it closes.
QCoro::Task<> showPayslipDetail(QWidget *context, AppLocalizations texts, Payslip payslip,
                                std::optional<PayrollPeriod> period);

}  // namespace quoven
