/*
 * Builds the password change card in a normal and a forced form and runs its three actions: change
 * the password, sign out, and reset a forgotten one. Opening it puts the card on a dialog route,
 * and the awaitable variant turns that route's outcome into a bool. An action checks m_busy, then
 * starts a coroutine in ChangePasswordSteps that may outlive the form. m_busy and m_error are the
 * state behind the look; refresh() redraws buttons, ring and error line from them, so a change to
 * either must end in a refresh.
 */
#include "auth/ui/ChangePasswordDialog.h"

#include "auth/AuthController.h"
#include "auth/PasswordErrorMessages.h"
#include "auth/ReauthProof.h"
#include "auth/ui/ForgotPasswordDialog.h"
#include "core/errors/ErrorTypeName.h"
#include "core/session/AuthLog.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/ErrorViews.h"
#include "ui/FieldFrame.h"
#include "ui/PasswordField.h"
#include "ui/ProgressRing.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Checks isSettled() before waiting, because a signal that has already fired would not come again
// and the wait would hang. The shared pointer is taken by value, so the coroutine itself keeps the
// outcome alive until its value is read.
QCoro::Task<QVariant> awaitChangePasswordOutcome(std::shared_ptr<DialogOutcome> outcome)
{
    if (!outcome->isSettled())
        co_await qCoro(outcome.get(), &DialogOutcome::settled);
    co_return outcome->value();
}

}  // namespace

// The form's waits. Each holds the form weakly and touches it only while
// it is still shown.
struct ChangePasswordSteps
{
    // Sends the change and shows its result. The arguments are copies because the coroutine goes
    // on after the caller has returned; the form may be destroyed during the request, so it is
    // tested before either result is shown.
    static QCoro::Task<> submit(QPointer<ChangePasswordDialog> form, std::shared_ptr<AuthController> controller,
                                QString current, QString next, AppLocalizations texts)
    {
        std::exception_ptr failure;
        try {
            co_await controller->changePassword(current, next);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!form)
            co_return;
        if (failure) {
            // The log gets the type name of the error and not its message; the person sees the
            // worded message in the form.
            qCInfo(lcAuth).noquote() << "[auth] đổi mật khẩu không thành: " + errorTypeName(failure);
            form->setError(passwordChangeErrorMessage(failure, texts));
            form->setBusy(false);
            co_return;
        }
        form->setBusy(false);
        if (DialogRoute *route = form->m_route) {
            // The parent is fetched before the route closes, because the success notice opens on
            // it and not on the card that is going away. Without a parent the form still closes
            // with true, just without the notice.
            QWidget *under = route->parentWidget();
            route->closeWith(true);
            if (under) {
                openResultDialog(under, texts, true,
                                 pickText(texts, QStringLiteral("Đổi mật khẩu thành công"),
                                          QStringLiteral("Password changed successfully")),
                                 {}, false);
            }
        }
    }

    // Signs out and then takes the dialog down, whether or not the sign-out worked. The form must
    // be alive on entry: it is used before the first wait.
    static QCoro::Task<> signOut(QPointer<ChangePasswordDialog> form, std::shared_ptr<AuthController> controller)
    {
        // The route is kept apart from the form because either can be gone once the sign-out
        // returns, and each is then tested by itself.
        QPointer<DialogRoute> route = form->m_route;
        form->setBusy(true);
        std::exception_ptr failure;
        try {
            co_await controller->signOut();
        } catch (...) {
            failure = std::current_exception();
        }
        if (form)
            form->setBusy(false);
        // A sign-out may already have started closing this route, so one that is closing is left
        // alone.
        if (route && !route->isClosing())
            route->dismiss();
        // The failure is passed on last, after the form is unlocked and the route dismissed, so
        // the caller can log it without leaving the dialog locked.
        if (failure)
            std::rethrow_exception(failure);
    }

    // Runs the reset dialog on top of this form, handing it the signed-in address, or an empty
    // string when no user is held. A completed reset goes on to sign out; a cancelled one leaves
    // the form as it was.
    static QCoro::Task<> forgot(QPointer<ChangePasswordDialog> form, ProviderContainer *container)
    {
        const std::optional<SignedInUser> user = container->read(signedInUserProvider).user;
        const QString email = user ? user->email : QString();
        const bool reset = co_await showForgotPasswordDialog(form, *container, email);
        if (!reset || !form)
            co_return;
        // The new password is used at the next sign-in.
        co_await signOut(form, container->read(authControllerProvider));
    }
};

ChangePasswordDialog::ChangePasswordDialog(ProviderContainer &container, DialogRoute &route, bool forced,
                                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_route(&route)
    , m_forced(forced)
{
    setObjectName(forced ? QStringLiteral("doi-mat-khau-bat-buoc") : QStringLiteral("doi-mat-khau"));
    const AppLocalizations texts = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Makes one password field. With submits set, Enter sends the form; both layouts set it for
    // the confirm field alone, so Enter in an earlier field does not send a half-filled form.
    auto field = [this, &container](const QString &label, const QString &placeholder, const QString &key,
                                    bool submits) {
        PasswordFieldSettings settings;
        settings.label = label;
        settings.placeholder = placeholder;
        settings.key = key;
        settings.container = &container;
        if (submits) {
            settings.onSubmitted = [this](const QString &) {
                if (!m_busy)
                    submit();
            };
        }
        return new PasswordField(settings, this);
    };

    if (forced) {
        column->addWidget(wrappedLabel(pickText(texts,
                                                QStringLiteral("Vì an toàn, bạn cần đặt mật khẩu mới của riêng mình "
                                                               "trước khi tiếp tục."),
                                                QStringLiteral("For your security, set a new password of your own "
                                                               "before continuing.")),
                                       appFont(14), palette::muted, this));
        m_current = field(pickText(texts, QStringLiteral("Mật khẩu hiện tại / mật khẩu tạm"),
                                   QStringLiteral("Current / temporary password")),
                          pickText(texts, QStringLiteral("Mật khẩu bạn vừa dùng để đăng nhập"),
                                   QStringLiteral("The password you just signed in with")),
                          QStringLiteral("doi-mk-hien-tai"), false);
        column->addWidget(m_current);
        // The note depends on a proof being held when the form is built; one that arrives later
        // does not add it.
        if (!container.read(changePasswordProofProvider).secret.isEmpty()) {
            auto *verified = wrappedLabel(
                pickText(texts, QStringLiteral("Đã xác minh danh tính — có thể để trống ô mật khẩu hiện tại."),
                         QStringLiteral("Identity verified — you can leave the current password empty.")),
                appFont(12.5, 500), palette::success, this);
            verified->setObjectName(QStringLiteral("doi-mk-da-xac-minh"));
            column->addWidget(verified);
        }
        m_new = field(pickText(texts, QStringLiteral("Mật khẩu mới"), QStringLiteral("New password")),
                      pickText(texts, QStringLiteral("Nhập mật khẩu mới"), QStringLiteral("Enter a new password")),
                      QStringLiteral("doi-mk-moi"), false);
        m_confirm = field(pickText(texts, QStringLiteral("Nhập lại"), QStringLiteral("Repeat")),
                          pickText(texts, QStringLiteral("Nhập lại mật khẩu mới"),
                                   QStringLiteral("Re-enter the new password")),
                          QStringLiteral("doi-mk-xac-nhan"), true);
    } else {
        m_current = field(pickText(texts, QStringLiteral("Mật khẩu hiện tại"), QStringLiteral("Current password")), {},
                          QStringLiteral("doi-mk-hien-tai"), false);
        column->addWidget(m_current);
        m_new = field(pickText(texts, QStringLiteral("Mật khẩu mới"), QStringLiteral("New password")), {},
                      QStringLiteral("doi-mk-moi"), false);
        m_confirm = field(pickText(texts, QStringLiteral("Xác nhận mật khẩu mới"), QStringLiteral("Confirm new password")),
                          {}, QStringLiteral("doi-mk-xac-nhan"), true);
    }
    column->addWidget(m_new);
    column->addWidget(m_confirm);

    // An empty place kept between the fields and the links; refresh() puts the error line in it
    // and hides it when there is none.
    m_errorHolder = new QWidget(this);
    auto *errorColumn = new QVBoxLayout(m_errorHolder);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_errorHolder);

    if (forced) {
        auto *links = new QHBoxLayout;
        m_forgot = linkButton({}, appFont(14, 600), palette::deepTeal,
                              pickText(texts, QStringLiteral("Quên mật khẩu?"), QStringLiteral("Forgot password?")), this);
        m_forgot->setObjectName(QStringLiteral("doi-mk-quen"));
        m_signOut = linkButton({}, appFont(14, 600), palette::errorText,
                               pickText(texts, QStringLiteral("Đăng xuất"), QStringLiteral("Sign out")), this);
        m_signOut->setObjectName(QStringLiteral("doi-mk-dang-xuat"));
        links->addWidget(m_forgot);
        links->addStretch(1);
        links->addWidget(m_signOut);
        column->addLayout(links);
    }

    // The ring and the buttons are made here but not added to this column: build() hands them to
    // the card as its actions.
    m_ring = new ProgressRing(18, 2, forced ? palette::white : palette::brandTeal, 1400, this);
    m_ring->setObjectName(QStringLiteral("doi-mk-dang-gui"));
    const QString submitText = forced ? pickText(texts, QStringLiteral("Đổi mật khẩu"), QStringLiteral("Change password"))
                                      : pickText(texts, QStringLiteral("Lưu"), QStringLiteral("Save"));
    m_submit = new PrimaryButton(submitText, {}, 999, forced, this);
    m_submit->setObjectName(QStringLiteral("doi-mk-luu"));
    if (forced) {
        m_submit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        m_cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), {}, this);
        m_cancel->setObjectName(QStringLiteral("doi-mk-huy"));
    }
    // The buttons get their press handlers in refresh(), so without this call Cancel, the links
    // and the submit button would do nothing.
    refresh();
}

// Wraps a new form in its card. The forced card lists no Cancel because the constructor leaves
// m_cancel null in that case.
AppDialog *ChangePasswordDialog::build(ProviderContainer &container, DialogRoute &route, bool forced)
{
    auto *form = new ChangePasswordDialog(container, route, forced);
    const AppLocalizations texts = appTextsOf(container);
    AppDialog::Settings settings;
    settings.title = forced ? pickText(texts, QStringLiteral("Đổi mật khẩu bắt buộc"),
                                       QStringLiteral("Password change required"))
                            : pickText(texts, QStringLiteral("Đổi mật khẩu"), QStringLiteral("Change password"));
    settings.content = form;
    settings.maxWidth = forced ? 430 : 440;
    if (forced) {
        settings.actions = {form->m_ring, form->m_submit};
    } else {
        settings.actions = {form->m_cancel, form->m_ring, form->m_submit};
    }
    return new AppDialog(settings);
}

void ChangePasswordDialog::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void ChangePasswordDialog::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    refresh();
}

// Brings the widgets in line with m_busy and m_error. While busy the buttons and links get an
// empty handler, so a press starts no second request. Cancel and the two links are tested for null
// because each layout has only its own share of them.
void ChangePasswordDialog::refresh()
{
    const bool idle = !m_busy;
    m_submit->setOnPressed(idle ? std::function<void()>([this] { submit(); }) : nullptr);
    if (m_cancel) {
        m_cancel->setOnPressed(idle ? std::function<void()>([this] {
            if (m_route)
                m_route->closeWith(false);
        })
                                    : nullptr);
    }
    if (m_forgot)
        m_forgot->setOnPressed(idle ? std::function<void()>([this] { forgotPasswordAction(); }) : nullptr);
    if (m_signOut)
        m_signOut->setOnPressed(idle ? std::function<void()>([this] { signOutAction(); }) : nullptr);
    m_ring->setVisible(m_busy);
    // Old lines are removed on the next turn of the event loop, and the new line is added right
    // away; without this step, repeated errors would pile up.
    for (QWidget *old : m_errorHolder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    if (m_error) {
        auto *line = new InlineErrorMessage(*m_error, m_errorHolder);
        line->setObjectName(QStringLiteral("doi-mk-loi"));
        m_errorHolder->layout()->addWidget(line);
    }
    m_errorHolder->setVisible(bool(m_error));
}

// Checks the input in order and stops at the first problem: the current password, then the new one
// against its repeat. Nothing is sent until both checks pass.
void ChangePasswordDialog::submit()
{
    if (m_busy)
        return;
    const AppLocalizations texts = appTextsOf(m_container);
    const QString current = m_current->text();
    const QString next = m_new->text();
    // The forced form lets an empty current password through, since a verified identity may stand
    // in for it. The normal form stops here: current "" with a valid new password shows the
    // required text and sends nothing.
    if (!m_forced && current.isEmpty()) {
        setError(passwordRequiredText(texts));
        return;
    }
    if (const std::optional<QString> problem = newPasswordProblem(next, m_confirm->text(), texts)) {
        setError(problem);
        return;
    }
    // Cleared directly because setBusy() refreshes straight after, so the old error goes and the
    // ring appears in a single redraw.
    m_error.reset();
    setBusy(true);
    // The task is not awaited: a QCoro task starts at once and runs on after its handle is
    // dropped. A failed change comes back as the form's error line, not as an exception here.
    ChangePasswordSteps::submit(QPointer<ChangePasswordDialog>(this), m_container.read(authControllerProvider), current,
                                next, texts);
}

void ChangePasswordDialog::signOutAction()
{
    if (m_busy)
        return;
    // The lambda captures nothing and takes its data as parameters. Parameters are copied into the
    // coroutine frame, while captures would die with the lambda when this method returns. The
    // handlers inside keep a failure from escaping into a task that nobody awaits.
    const auto run = [](QPointer<ChangePasswordDialog> form, std::shared_ptr<AuthController> controller) -> QCoro::Task<> {
        try {
            co_await ChangePasswordSteps::signOut(form, controller);
        } catch (const std::exception &error) {
            qCWarning(lcAuth).noquote() << "[auth] đăng xuất từ ô đổi mật khẩu hỏng: " + errorTypeName(error);
        } catch (...) {
        }
    };
    run(QPointer<ChangePasswordDialog>(this), m_container.read(authControllerProvider));
}

void ChangePasswordDialog::forgotPasswordAction()
{
    if (m_busy)
        return;
    const auto run = [](QPointer<ChangePasswordDialog> form, ProviderContainer *container) -> QCoro::Task<> {
        try {
            co_await ChangePasswordSteps::forgot(form, container);
        } catch (const std::exception &error) {
            qCWarning(lcAuth).noquote() << "[auth] đặt lại mật khẩu từ ô đổi mật khẩu hỏng: " + errorTypeName(error);
        } catch (...) {
        }
    };
    // The container goes in as a plain pointer, so it must outlive the reset dialog and the
    // sign-out that may follow.
    run(QPointer<ChangePasswordDialog>(this), &m_container);
}

DialogRoute *openChangePasswordDialog(QWidget *context, ProviderContainer &container, bool forced)
{
    // The builder closure keeps this pointer, so the container has to live at least until the
    // route has built its card.
    ProviderContainer *c = &container;
    return openAppDialog(
        context, [c, forced](DialogRoute &route) -> QWidget * { return ChangePasswordDialog::build(*c, route, forced); },
        {.barrierDismissible = !forced, .dismissWithEsc = !forced});
}

QCoro::Task<bool> showChangePasswordDialog(QWidget *context, ProviderContainer &container, bool forced)
{
    const QVariant value = co_await awaitChangePasswordOutcome(openChangePasswordDialog(context, container, forced)->outcome());
    // An outcome without a value counts as not changed, the same as the false that Cancel sends.
    co_return value.isValid() && value.toBool();
}

}  // namespace quoven
