#pragma once

#include "payroll/SalaryComponents.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <optional>

namespace quoven {

class ProviderContainer;

// The "Cấu hình" tab of the payroll page: the disclaimer, the store's
// allowances and deductions with Edit and Delete, then each employee's pay
// and the store's payroll settings.
class PayConfigTab final : public QWidget
{
    Q_OBJECT
public:
    explicit PayConfigTab(ProviderContainer &container, QWidget *parent = nullptr);

private:
    ProviderContainer &m_container;
};

// The allowance or deduction form over `context`: a new item when
// `component` is empty, else an edit of it. Completes when the form closes.
QCoro::Task<void> openSalaryComponentForm(QWidget *context, ProviderContainer &container,
                                          std::optional<SalaryComponent> component);

}  // namespace quoven
