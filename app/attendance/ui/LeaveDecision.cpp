/*
 * Carries a decision on a leave request from the press to the result dialog. startLeaveDecision
 * runs decideLeaveRequest detached; that one asks for a yes or a reason, then hands over to
 * sendLeaveDecision, which writes, reloads the list and reports. Page and container may both go
 * during a wait, so the page is held by a QPointer and the container is watched through a weak
 * token, and these are checked again before further use.
 */
#include "attendance/ui/LeaveDecision.h"

#include "attendance/LeaveWrites.h"
#include "attendance/ui/LeaveTexts.h"
#include "attendance/ui/ReasonPromptDialog.h"
#include "staff/HrRepository.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "ui/Dialogs.h"
#include "ui/OutcomeHost.h"

#include <QLoggingCategory>
#include <QPointer>

namespace quoven {

Q_LOGGING_CATEGORY(lcLeave, "attendance.leave")

namespace {

QString leaveDetailLine(const LeaveRequest &request, const AppLocalizations &texts)
{
    return leaveDateRangeText(request.fromDate, request.toDate) + QStringLiteral(" · ")
           + leaveDaysText(request.days, texts);
}

// Arguments come by value because the coroutine outlasts its suspensions while the caller's
// objects may not. The container is the exception: a plain pointer, used after the write only
// while `alive` has not expired.
QCoro::Task<> sendLeaveDecision(OutcomeHost host, ProviderContainer *container, std::weak_ptr<bool> alive,
                                AppLocalizations texts, QString requestId, bool approve, QString note)
{
    // Kept for later because C++ allows no co_await inside a catch block, and the failure dialog
    // has to be awaited.
    std::exception_ptr failure;
    try {
        const QString storeId = container->read(currentStoreIdProvider);
        const std::shared_ptr<HrRepository> repository = container->read(hrRepositoryProvider);
        if (approve) {
            QCoro::Task<> sent = approveLeaveRequest(repository, storeId, requestId);
            co_await std::move(sent);
        } else {
            QCoro::Task<> sent = rejectLeaveRequest(repository, storeId, requestId, note);
            co_await std::move(sent);
        }
        // Reached only when the write did not throw, so a failure leaves the list alone.
        if (!alive.expired())
            container->invalidate(leaveRequestsProvider);
    } catch (...) {
        failure = std::current_exception();
        qCInfo(lcLeave) << "leave decision failed for" << requestId;
    }
    // Ends only the reporting; a write that went through stands.
    if (alive.expired() || !host)
        co_return;
    if (!failure) {
        QCoro::Task<> shown = showResultDialog(host.widget(), texts, true);
        co_await std::move(shown);
    } else {
        QCoro::Task<> shown = showResultDialog(host.widget(), texts, false, friendlyError(failure, texts));
        co_await std::move(shown);
    }
}

}  // namespace

QCoro::Task<> decideLeaveRequest(QWidget *context, ProviderContainer &container, LeaveRequest request, bool approve)
{
    const QPointer<QWidget> page(context);
    ProviderContainer *c = &container;
    const std::weak_ptr<bool> alive = container.aliveToken();
    const AppLocalizations texts = appTextsOf(container);
    // Taken before the first wait, while `context` surely exists, so that the outcome still has a
    // window if the page closes later.
    const OutcomeHost host(context);
    QString note;
    if (approve) {
        const QString days = formatDayCount(request.days);
        const QString title =
            pickText(texts, QStringLiteral("Duyệt đơn nghỉ ") + days + QStringLiteral(" ngày của ") + request.employeeName + u'?',
                     QStringLiteral("Approve ") + request.employeeName + QStringLiteral("'s ") + days
                         + QStringLiteral("-day leave?"));
        QCoro::Task<bool> asked = showConfirmDialog(context, texts, pickText(texts, QStringLiteral("Duyệt"), QStringLiteral("Approve")),
                                                    title, std::nullopt, false);
        const bool yes = co_await std::move(asked);
        if (!yes)
            co_return;
    } else {
        QCoro::Task<std::optional<QString>> asked =
            askLeaveRejectReason(context, texts, request.employeeName, leaveDetailLine(request, texts));
        const std::optional<QString> reason = co_await std::move(asked);
        // Only a missing value means the dialog was dismissed; a given reason goes on unchanged as
        // the note.
        if (!reason)
            co_return;
        note = *reason;
    }
    // The dialog may have outlived its page. Even after a yes, nothing is sent then.
    if (!page || alive.expired())
        co_return;
    QCoro::Task<> sent = sendLeaveDecision(host, c, alive, texts, request.id, approve, note);
    co_await std::move(sent);
}

void startLeaveDecision(QWidget *context, ProviderContainer &container, const LeaveRequest &request, bool approve)
{
    const QPointer<QWidget> from(context);
    ProviderContainer *c = &container;
    // The lambda is no coroutine itself: it returns a task whose arguments are copies, so that
    // task does not depend on the captures. If the page has already gone, it returns a task that
    // does nothing.
    runDetached(
        [from, c, request, approve]() -> QCoro::Task<> {
            if (!from)
                return []() -> QCoro::Task<> { co_return; }();
            return decideLeaveRequest(from.data(), *c, request, approve);
        },
        QStringLiteral("[attendance] duyệt đơn nghỉ"));
}

}  // namespace quoven
