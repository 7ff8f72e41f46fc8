#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace quoven {

class HrRepository;
class ProviderContainer;

using PayPeriodCall = std::function<QCoro::Task<>(std::shared_ptr<HrRepository> repository, QString storeId)>;

// The frame of every pay-period write: one at a time (a call while another
// runs returns false at once, nothing sent), the request with the current
// store, the period list reloaded after a success, `afterwards` run once the
// request has ended either way, then the result dialog (the default success
// text, or the friendlyError sentence) over the window `context` sat in, so
// it shows even when `context` is gone by then; none once every window has
// gone. Nothing is rethrown. True when the request succeeded.
QCoro::Task<bool> runPeriodAction(QWidget *context, ProviderContainer &container, PayPeriodCall call,
                                  std::function<void()> afterwards = {});

// The period actions of the panel. `page` is what must still be open for a
// confirmed action to go out: the page holding the panel, not the panel
// itself, which the next reload of the period list rebuilds. Each reloads
// the period's payslips once its request has ended, success or failure.
// Delete asks first (destructive); Lock asks first; Calculate does not.
QCoro::Task<> deletePayPeriod(QWidget *page, ProviderContainer &container, QString periodId);
QCoro::Task<> calculatePayPeriod(QWidget *page, ProviderContainer &container, QString periodId);
QCoro::Task<> lockPayPeriod(QWidget *page, ProviderContainer &container, QString periodId);

// The same, started without waiting (failures are logged, never thrown).
enum class PayPeriodAction { remove, calculate, lock };
void startPayPeriodAction(QWidget *page, ProviderContainer &container, PayPeriodAction action, QString periodId);

}  // namespace quoven
