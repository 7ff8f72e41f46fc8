#include "payroll/ui/PayConfigTab.h"

namespace quoven {

PayConfigTab::PayConfigTab(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
}

QCoro::Task<void> openSalaryComponentForm(QWidget *, ProviderContainer &, std::optional<SalaryComponent>)
{
    co_return;
}

}  // namespace quoven
