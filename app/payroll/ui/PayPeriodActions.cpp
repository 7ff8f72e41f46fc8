/*
 * Sends pay-period writes to the server and reports how they ended. startPayPeriodAction picks one
 * of three actions; delete and lock ask for confirmation first, and all three then go through
 * runOnPeriod, which adds a payslip reload and hands the request to runPeriodAction. That function
 * holds the store's write flag, catches a failed request and turns the outcome into a reload or a
 * log line, then a result dialog. The page or the container can disappear during a wait, so code
 * that resumes checks a weak handle before it goes on.
 */
#include "payroll/ui/PayPeriodActions.h"

#include "payroll/PayPeriodWrites.h"
#include "payroll/PayrollPeriod.h"
#include "payroll/Payslips.h"
#include "staff/HrRepository.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/WritesUnderWay.h"
#include "core/texts/AppTexts.h"
#include "ui/Dialogs.h"
#include "ui/OutcomeHost.h"

#include <QLoggingCategory>
#include <QPointer>

namespace quoven {

Q_LOGGING_CATEGORY(lcPayPeriodActions, "payroll.periods.actions")

namespace {

// The arguments are taken by value so that the coroutine frame owns them: the lambda in
// runOnPeriod returns the task unfinished, and references to its locals would dangle.
QCoro::Task<> generateCall(std::shared_ptr<HrRepository> repository, QString storeId, QString periodId)
{
    co_await generatePayslips(std::move(repository), std::move(storeId), std::move(periodId));
}

QCoro::Task<> lockCall(std::shared_ptr<HrRepository> repository, QString storeId, QString periodId)
{
    co_await lockPayPeriodRequest(std::move(repository), std::move(storeId), std::move(periodId));
}

QCoro::Task<> deleteCall(std::shared_ptr<HrRepository> repository, QString storeId, QString periodId)
{
    co_await deletePayPeriodRequest(std::move(repository), std::move(storeId), std::move(periodId));
}

using PeriodRequest = QCoro::Task<> (*)(std::shared_ptr<HrRepository>, QString, QString);

// The payslips of the period reload once its request has ended.
QCoro::Task<> runOnPeriod(QWidget *context, ProviderContainer *container, std::weak_ptr<bool> alive,
                          PeriodRequest request, QString periodId)
{
    // Fits a three-argument request to PayPeriodCall: the period is bound here, while the store id
    // comes from runPeriodAction, so the request and the write flag name the same store.
    const PayPeriodCall call = [request, periodId](std::shared_ptr<HrRepository> repository, QString storeId) {
        return request(std::move(repository), std::move(storeId), periodId);
    };
    // The container is held as a bare pointer, so the token is checked before it is used.
    const std::function<void()> afterwards = [container, alive, periodId] {
        if (!alive.expired())
            container->invalidate(payslipsProvider(periodId));
    };
    QCoro::Task<bool> ran = runPeriodAction(context, *container, call, afterwards);
    co_await std::move(ran);
}

}  // namespace

QCoro::Task<bool> runPeriodAction(QWidget *context, ProviderContainer &container, PayPeriodCall call,
                                  std::function<void()> afterwards)
{
    // Read once before any wait; a switch of store during the request changes neither the flag's
    // name nor the request.
    const QString storeId = container.read(currentStoreIdProvider);
    // Cleared however the request ends; held by the container, so a page
    // built while it runs keeps its period controls off too.
    WriteUnderWay underWay = WriteUnderWay::start(container, payPeriodWriteName(storeId));
    // This early return skips `afterwards` and the result dialog as well as the request.
    if (!underWay)
        co_return false;
    // Taken while `context` still exists. After the request only this host is consulted, never
    // `context` itself.
    const OutcomeHost host(context);
    ProviderContainer *c = &container;
    const std::weak_ptr<bool> alive = container.aliveToken();
    const AppLocalizations texts = appTextsOf(container);
    // C++ does not allow co_await inside a catch handler, so the exception is stored here and the
    // failure dialog is awaited further down.
    std::exception_ptr failure;
    try {
        const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
        QCoro::Task<> sent = call(repository, storeId);
        co_await std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    // The container went away during the request, so no reload and no dialog follow, and the
    // result is false even if the request itself succeeded.
    if (alive.expired())
        co_return false;
    // Ended before the reloads and the dialog, so the store's next period write does not have to
    // wait for the dialog.
    underWay.finish();
    if (!failure)
        c->invalidate(payrollPeriodsProvider);
    else
        qCInfo(lcPayPeriodActions).noquote() << "[payroll] thao tác kỳ lương không thành công:"
                                             << friendlyError(failure, texts);
    if (afterwards)
        afterwards();
    // Tested after `afterwards`, so the payslips reload even when no window is left to show the
    // result.
    if (!host)
        co_return !failure;
    if (!failure) {
        QCoro::Task<> shown = showResultDialog(host.widget(), texts, true);
        co_await std::move(shown);
    } else {
        QCoro::Task<> shown = showResultDialog(host.widget(), texts, false, friendlyError(failure, texts));
        co_await std::move(shown);
    }
    co_return !failure;
}

QCoro::Task<> deletePayPeriod(QWidget *page, ProviderContainer &container, QString periodId)
{
    // The page can be destroyed while the question is open, so it is followed through a QPointer
    // from before the wait.
    const QPointer<QWidget> owner(page);
    ProviderContainer *c = &container;
    const std::weak_ptr<bool> alive = container.aliveToken();
    const AppLocalizations texts = appTextsOf(container);
    QCoro::Task<bool> asked = showConfirmDialog(
        page, texts, pickText(texts, QStringLiteral("Xoá"), QStringLiteral("Delete")),
        pickText(texts, QStringLiteral("Xoá kỳ"), QStringLiteral("Delete period")),
        pickText(texts,
                 QStringLiteral("Xoá kỳ lương nháp này? Mọi phiếu lương nháp của kỳ sẽ bị xoá. Kỳ đã chốt thì không xoá "
                                "được. Số lần thưởng/phạt ghi tay vẫn được giữ."),
                 QStringLiteral("Delete this draft pay period? All of its draft payslips will be removed. A locked period "
                                "cannot be deleted. Manually recorded reward/penalty counts are kept.")),
        true);
    const bool yes = co_await std::move(asked);
    // A yes counts only while both the page and the container are still there; otherwise nothing
    // is sent.
    if (!yes || !owner || alive.expired())
        co_return;
    QCoro::Task<> ran = runOnPeriod(owner, c, alive, &deleteCall, periodId);
    co_await std::move(ran);
}

QCoro::Task<> calculatePayPeriod(QWidget *page, ProviderContainer &container, QString periodId)
{
    // Nothing is awaited before the request is handed on, so the page and the container need no
    // second check here.
    QCoro::Task<> ran = runOnPeriod(page, &container, container.aliveToken(), &generateCall, std::move(periodId));
    co_await std::move(ran);
}

QCoro::Task<> lockPayPeriod(QWidget *page, ProviderContainer &container, QString periodId)
{
    const QPointer<QWidget> owner(page);
    ProviderContainer *c = &container;
    const std::weak_ptr<bool> alive = container.aliveToken();
    const AppLocalizations texts = appTextsOf(container);
    QCoro::Task<bool> asked = showConfirmDialog(
        page, texts, pickText(texts, QStringLiteral("Chốt kỳ"), QStringLiteral("Lock")),
        pickText(texts,
                 QStringLiteral("Chốt kỳ lương này? Sau khi chốt sẽ không tính lại được và phiếu lương được đóng băng."),
                 QStringLiteral("Lock this period? It can no longer be recalculated and payslips are frozen.")),
        std::nullopt, false);
    const bool yes = co_await std::move(asked);
    if (!yes || !owner || alive.expired())
        co_return;
    // The period id and the container pointer were fixed before the question, so the lock goes to
    // the period the user was asked about.
    QCoro::Task<> ran = runOnPeriod(owner, c, alive, &lockCall, periodId);
    co_await std::move(ran);
}

void startPayPeriodAction(QWidget *page, ProviderContainer &container, PayPeriodAction action, QString periodId)
{
    const QPointer<QWidget> from(page);
    ProviderContainer *c = &container;
    runDetached(
        [from, c, action, periodId]() -> QCoro::Task<> {
            // The runner needs a task in every case, so a vanished page gets one that finishes at
            // once. The inner lambda captures nothing, so its task does not depend on the
            // temporary lambda object.
            if (!from)
                return []() -> QCoro::Task<> { co_return; }();
            switch (action) {
            case PayPeriodAction::remove:
                return deletePayPeriod(from.data(), *c, periodId);
            case PayPeriodAction::lock:
                return lockPayPeriod(from.data(), *c, periodId);
            // Leaves the switch for the return below it, which gives every path a task to return.
            case PayPeriodAction::calculate:
                break;
            }
            return calculatePayPeriod(from.data(), *c, periodId);
        },
        QStringLiteral("[payroll] thao tác kỳ lương"));
}

}  // namespace quoven
