/*
 * Carries out three account actions on one employee: ending the job, locking or reopening the
 * login, and sending a password reset. Each coroutine begins by taking a guard on a shared set of
 * employee ids and leaves at once when the id is already there. The container travels as a raw
 * pointer beside a weak alive token, and the token has to be tested after a wait before the
 * pointer is used again. Locking and password reset send their request from the coroutine itself,
 * while ending a job leaves the request to the dialog's confirm button.
 */
#include "staff/ui/EmployeeActionFlows.h"

#include "staff/EmployeeFile.h"
#include "staff/HrProviders.h"
#include "staff/HrRepository.h"
#include "staff/StaffLog.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/AppDialog.h"
#include "ui/AppNoticeBanner.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/HeldDialogAction.h"
#include "ui/FieldFrame.h"
#include "ui/OutcomeHost.h"
#include "ui/theme/Palette.h"

#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Ids of the employees with a flow in progress. An entry names only the employee, not the action,
// so a running password reset also keeps the other two flows out. There is no lock around the set,
// so its callers have to share one thread.
QSet<QString> &runningEmployeeActions()
{
    static QSet<QString> running;
    return running;
}

// Holds the employee's busy flag for the life of one flow.
class EmployeeActionGuard
{
public:
    // Claims the id if it is free. The constructor cannot refuse by itself, so the caller must
    // test held() and leave when it is false.
    explicit EmployeeActionGuard(QString employeeId)
        : m_id(std::move(employeeId))
    {
        // For an id "e7" the first guard finds nothing, inserts it and holds it. A second guard
        // made meanwhile finds "e7", so its m_held stays false.
        m_held = !runningEmployeeActions().contains(m_id);
        if (m_held)
            runningEmployeeActions().insert(m_id);
    }
    ~EmployeeActionGuard()
    {
        // Only the guard that inserted the id takes it out. Without this test a refused second
        // press would clear the flag of the flow still running.
        if (m_held)
            runningEmployeeActions().remove(m_id);
    }
    // A copy would carry m_held with it, and the first of the two to be destroyed would free the
    // employee while the flow goes on.
    EmployeeActionGuard(const EmployeeActionGuard &) = delete;
    EmployeeActionGuard &operator=(const EmployeeActionGuard &) = delete;
    bool held() const { return m_held; }

private:
    QString m_id;
    bool m_held = false;
};

// Picks between two fixed UTF-8 literals. Sentences with a name or a list in them are put together
// as QString and go to pickText directly.
QString endPick(const AppLocalizations &t, const char *vi, const char *en)
{
    return pickText(t, QString::fromUtf8(vi), QString::fromUtf8(en));
}

// What the end-of-employment dialog's confirm needs: the container it
// reports to (while it lives) and the employee it ends.
struct EndEmploymentTarget
{
    // A plain pointer that keeps nothing alive. Test `alive` before each use, since the dialog can
    // stay open for any length of time.
    ProviderContainer *container = nullptr;
    std::weak_ptr<bool> alive;
    QString employeeId;
};

// The DELETE runs with the dialog still open and its buttons held; whatever
// the outcome the lists reload and the dialog closes, and then a failure is
// shown over the window.
void endEmploymentConfirmed(QWidget *confirm, QPointer<QWidget> cancel, const AppLocalizations &t,
                            const EndEmploymentTarget &target)
{
    // The order matters: the button is tested for null before it is handed to
    // isDialogActionRunning. That last test stops a second press from sending a second DELETE.
    if (!confirm || target.alive.expired() || isDialogActionRunning(confirm))
        return;
    ProviderContainer *c = target.container;
    // Repository and store id are read at the moment of the press and captured by value, so the
    // request itself needs nothing more from the container.
    const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
    const QString storeId = c->read(currentStoreIdProvider);
    const QString id = target.employeeId;
    // Runs after the request, when the container may have gone, so it tests the token again. Both
    // the employee list and this person's history depend on the ended job, hence two
    // invalidations.
    const auto reload = [c, alive = target.alive, id] {
        if (alive.expired())
            return;
        c->invalidate(employeesProvider);
        c->invalidate(employeeHistoryProvider(id));
    };
    // Wrapped in a function rather than called here, so the request starts when
    // runHeldDialogAction asks for it.
    const std::function<QCoro::Task<>()> action = [repository, storeId, id] {
        return deleteEmployee(repository, storeId, id);
    };
    runHeldDialogAction(confirm, cancel, t, action, reload, QStringLiteral("[staff] cho nghỉ việc"));
}

// Builds the whole card from copies and sends nothing itself. The request starts only from the
// confirm button's handler.
QWidget *endEmploymentCard(DialogRoute &route, const AppLocalizations &t, const QString &fullName,
                           const QStringList &openPeriods, const EndEmploymentTarget &target)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel *lead = plainLabel(
        pickText(t,
                 QStringLiteral("Cho ") + fullName
                     + QStringLiteral(" nghỉ việc? Chỗ làm của họ tại quán bị khoá ngay và xoá hẳn sau 90 ngày. "
                                      "Hồ sơ, hợp đồng và phiếu lương vẫn ở quán bạn cho tới khi quán bị xoá."),
                 QStringLiteral("End ") + fullName
                     + QStringLiteral("'s employment? Their job at your store is locked now and deleted for good after "
                                      "90 days. Their record, contracts and payslips stay in your store until the "
                                      "store is deleted.")),
        14, 400, palette::ink);
    lead->setObjectName(QStringLiteral("end-employment-message"));
    lead->setWordWrap(true);
    column->addWidget(lead);
    column->addSpacing(8);
    QLabel *detail = plainLabel(
        endPick(t,
                "Họ mất quyền đăng nhập vào quán bạn ngay lập tức. Tài khoản Quoven của họ KHÔNG bị xoá — quán không "
                "làm được việc đó, và các chỗ làm khác của họ giữ nguyên. Nhưng họ sẽ không tự xem lại được phiếu "
                "lương ở quán bạn, nên hãy nhắc họ lưu lại trước.",
                "They lose access to your shop immediately. Their Quoven account is NOT deleted — a shop cannot do "
                "that, and their jobs at other shops are untouched. But they will no longer be able to open their own "
                "payslips from your shop, so tell them to save what they need first."),
        12, 400, palette::muted);
    detail->setWordWrap(true);
    column->addWidget(detail);
    // The warning appears only when a period is still unlocked, and it does not disable the
    // confirm button. Labels "A" and "B" are shown as "A, B" in one sentence.
    if (!openPeriods.isEmpty()) {
        column->addSpacing(12);
        const QString labels = openPeriods.join(QStringLiteral(", "));
        const QString note = pickText(
            t,
            QStringLiteral("Còn kỳ lương chưa chốt: ") + labels
                + QStringLiteral(". Cho nghỉ việc TRƯỚC khi chốt thì lương của nhân viên này trong (các) kỳ đó sẽ "
                                 "KHÔNG được tính. Nên chốt lương trước rồi mới cho nghỉ."),
            QStringLiteral("Unlocked pay period(s): ") + labels
                + QStringLiteral(". If you end employment BEFORE locking, this employee's pay for those periods will "
                                 "NOT be calculated. Lock payroll first, then end employment."));
        AppNoticeBanner::Settings warning =
            noticeSettings(note, AppNoticeTone::warning, QStringLiteral("end-employment-open-periods"));
        warning.outlined = true;
        column->addWidget(new AppNoticeBanner(warning));
    }
    // The cancel handler can outlive the route, so it holds a QPointer and does nothing once the
    // route is gone.
    QPointer<DialogRoute> closing(&route);
    auto *cancel = new SecondaryButton(endPick(t, "Huỷ", "Cancel"), [closing] {
        if (closing)
            closing->dismiss();
    });
    cancel->setObjectName(QStringLiteral("end-employment-cancel"));
    auto *confirm = new AccentButton(endPick(t, "Cho nghỉ việc", "End employment"));
    confirm->setObjectName(QStringLiteral("end-employment-confirm"));
    const QPointer<QWidget> cancelling(cancel);
    // The handler is set after construction because it needs the button's own pointer. Cancel goes
    // along as a QPointer so that both buttons can be held during the request.
    confirm->setOnPressed([confirm, cancelling, t, target] { endEmploymentConfirmed(confirm, cancelling, t, target); });
    confirm->setColour(palette::errorText);
    AppDialog::Settings settings;
    settings.title = endPick(t, "Cho nghỉ việc", "End employment");
    settings.content = body;
    settings.actions = {cancel, confirm};
    settings.maxWidth = 460;
    auto *card = new AppDialog(settings);
    card->setObjectName(QStringLiteral("endEmploymentDialog"));
    return card;
}

}  // namespace

// A lookup that changes nothing. The set sends no signal when a flow ends, so a caller that greys
// out a button has to ask again.
bool isEmployeeActionRunning(const QString &employeeId)
{
    return runningEmployeeActions().contains(employeeId);
}

// The employee and the reader are taken by value because the coroutine suspends, and the caller's
// own objects may be gone when it resumes.
QCoro::Task<> confirmEndEmployment(QWidget *context, ProviderContainer &container, Employee employee,
                                   PayPeriodsReader payPeriods)
{
    // The guard lives in the coroutine frame, so each way out, an exception included, frees the
    // employee.
    const EmployeeActionGuard guard(employee.id);
    if (!guard.held())
        co_return;
    // Taken before the first wait, while the reference is known to be valid. Later code relies on
    // the token and not on the reference.
    const std::weak_ptr<bool> alive = container.aliveToken();
    ProviderContainer *c = &container;
    const QPointer<QWidget> profile(context);
    const AppLocalizations t = appTextsOf(container);
    QList<PayPeriodFacts> periods;
    // Without a reader the list stays empty, and the dialog opens with no payroll warning.
    if (payPeriods) {
        try {
            periods = co_await payPeriods(container);
        } catch (...) {
            // The note is a warning only: without the periods the dialog
            // still lets the person go.
            qCWarning(lcStaff).noquote() << "[staff] kỳ lương không đọc được";
            periods.clear();
        }
    }
    // Loading the periods may have taken a while. If the profile has closed meanwhile there is
    // nothing to ask over, and nothing has been changed yet.
    if (alive.expired() || !profile)
        co_return;
    const QStringList open = unlockedPayPeriodLabels(periods, t);
    const QString name = employee.fullName;
    const EndEmploymentTarget target{c, alive, employee.id};
    // Everything but the route is captured by value, so the card does not depend on this
    // function's parameters.
    const DialogBuilder builder = [t, name, open, target](DialogRoute &route) {
        return endEmploymentCard(route, t, name, open, target);
    };
    // The dialog ends the job itself; the flow holds the busy flag until it
    // has closed.
    const QVariant closed = co_await showAppDialog(profile, builder);
    Q_UNUSED(closed);
}

// One entry point for both directions. Locking passes through the question below, while reopening
// skips that block and goes straight to the request.
QCoro::Task<> confirmDisableStaffLogin(QWidget *context, ProviderContainer &container, Employee employee)
{
    const EmployeeActionGuard guard(employee.id);
    if (!guard.held())
        co_return;
    const std::weak_ptr<bool> alive = container.aliveToken();
    ProviderContainer *c = &container;
    const OutcomeHost host(context);
    const AppLocalizations t = appTextsOf(container);
    // Decided once from the copy handed in, and used for both the question and the request, so the
    // two cannot disagree if the list reloads in between.
    const bool locking = employee.accountActive;
    if (locking) {
        const QString label = endPick(t, "Vô hiệu hoá đăng nhập", "Disable login");
        const QString message = pickText(
            t,
            QStringLiteral("Khoá đăng nhập của ") + employee.fullName
                + QStringLiteral("? Họ không vào được quán bạn cho tới khi bạn mở lại. Nếu không mở lại trong 90 "
                                 "ngày, chỗ làm của họ bị xoá hẳn như khi nghỉ việc — hồ sơ, ca làm và phiếu lương vẫn "
                                 "ở quán bạn."),
            QStringLiteral("Lock ") + employee.fullName
                + QStringLiteral("'s sign-in? They cannot get into your store until you reactivate it. If it is not "
                                 "reactivated within 90 days, their job is deleted for good, as when someone leaves — "
                                 "the profile, shifts and payslips stay in your store."));
        // With no window to ask over, locking stops here, because it must not happen unasked.
        // Reopening has no such test and can run without a window.
        if (!host)
            co_return;
        const bool confirmed = co_await showConfirmDialog(host.widget(), t, label, label, message, true);
        // Only the container is tested after the answer. If the window has closed since, the lock
        // is still sent and just its outcome goes unshown.
        if (!confirmed || alive.expired())
            co_return;
    }
    // C++ does not allow co_await inside a catch handler, so the exception is kept here and its
    // dialog is shown after the try block.
    std::exception_ptr failure;
    try {
        const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
        const QString storeId = c->read(currentStoreIdProvider);
        if (locking)
            co_await disableEmployeeAccount(repository, storeId, employee.id);
        else
            co_await reactivateEmployeeAccount(repository, storeId, employee.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return;
    if (!failure) {
        // The list is invalidated before the window is looked at, so it refreshes even when no one
        // is left to see the success dialog. A failure does not reload it.
        c->invalidate(employeesProvider);
        if (host)
            co_await showSuccessDialog(host.widget(), t);
        co_return;
    }
    if (!host)
        co_return;
    // An erased account gets its own wording, which also says that the store's records remain.
    // Other failures are worded by friendlyError.
    const QString message = isAccountErasedFailure(failure)
        ? endPick(t, "Không mở lại được: người này đã xoá tài khoản Quoven của họ. Hồ sơ và chứng từ ở quán vẫn còn "
                     "nguyên.",
                  "Cannot reactivate: this person deleted their Quoven account. Their profile and store records are "
                  "all still here.")
        : friendlyError(failure, t);
    co_await showResultDialog(host.widget(), t, false, message);
}

// Asks first, then requests the reset and names the address that the request returned. Like the
// other flows it owns copies of its strings across the waits.
QCoro::Task<> confirmStaffPasswordReset(QWidget *context, ProviderContainer &container, QString employeeId,
                                        QString fullName)
{
    const EmployeeActionGuard guard(employeeId);
    if (!guard.held())
        co_return;
    const std::weak_ptr<bool> alive = container.aliveToken();
    ProviderContainer *c = &container;
    // Two handles with different jobs: `asking` is the very widget that started the flow and
    // decides whether the reset may go ahead, `host` is where the outcome is shown.
    const QPointer<QWidget> asking(context);
    const OutcomeHost host(context);
    const AppLocalizations t = appTextsOf(container);
    const QString label = endPick(t, "Cấp lại mật khẩu", "Reset password");
    const QString message = pickText(
        t, QStringLiteral("Cấp mật khẩu mới cho ") + fullName + QStringLiteral("? Mật khẩu cũ sẽ hết hiệu lực ngay."),
        QStringLiteral("Issue a new password for ") + fullName
            + QStringLiteral("? The old password stops working immediately."));
    if (!asking)
        co_return;
    const bool confirmed = co_await showConfirmDialog(asking, t, label, label, message, false);
    // Losing the asking widget counts as a refusal here, unlike in the locking flow, so no reset
    // is sent once it has closed.
    if (!confirmed || !asking || alive.expired())
        co_return;
    // Filled only when the request succeeds, and read only after the failure branch has returned.
    QString sentTo;
    std::exception_ptr failure;
    try {
        const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
        const QString storeId = c->read(currentStoreIdProvider);
        sentTo = co_await resetEmployeePassword(repository, storeId, employeeId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return;
    if (failure) {
        if (host) {
            const QString text = friendlyError(failure, t);
            co_await showResultDialog(host.widget(), t, false, text);
        }
        co_return;
    }
    // Done before the dialog is awaited. After that wait the container might be gone, and the
    // token would have to be tested once more.
    c->invalidate(employeesProvider);
    if (host) {
        const QString text = pickText(
            t,
            QStringLiteral("Đã gửi thư đặt lại mật khẩu tới ") + sentTo
                + QStringLiteral(". Nhân viên tự chọn mật khẩu mới — không ai khác biết chuỗi đó."),
            QStringLiteral("Password reset email sent to ") + sentTo
                + QStringLiteral(". They choose their own new password — nobody else sees it."));
        co_await showResultDialog(host.widget(), t, true, text);
    }
}

}  // namespace quoven
