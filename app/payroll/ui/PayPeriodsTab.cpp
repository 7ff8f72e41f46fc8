#include "payroll/ui/PayPeriodsTab.h"

namespace quoven {

PayPeriodsTab::PayPeriodsTab(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
}

QCoro::Task<void> showNewPayPeriodDialog(QWidget *, ProviderContainer &)
{
    co_return;
}

}  // namespace quoven
