/*
 * Runs a two-step password reset inside a dialog route: an email is submitted to request a code,
 * then the code and a new password are submitted together. The button handlers validate the input,
 * mark the form busy and start a coroutine, which calls the repository and writes the outcome back
 * into the form. The widgets are then redrawn from those fields in one place, so state has to be
 * set before the redraw. The form can be destroyed while a request is pending, so the coroutines
 * hold it weakly and check it after waiting.
 */
#include "auth/ui/ForgotPasswordDialog.h"

#include "auth/AuthRepository.h"
#include "auth/PasswordErrorMessages.h"
#include "auth/ResendCountdown.h"
#include "core/time/WaitTime.h"
#include "core/errors/ErrorTypeName.h"
#include "core/session/AuthLog.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/AppDialog.h"
#include "ui/AppNoticeBanner.h"
#include "ui/AppTextField.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Takes the outcome as a shared pointer by value, so it stays alive while the coroutine is
// suspended even if the route is already gone.
QCoro::Task<QVariant> awaitForgotPasswordOutcome(std::shared_ptr<DialogOutcome> outcome)
{
    // An outcome that settled earlier will not emit its signal for this waiter, so waiting then
    // could hang.
    if (!outcome->isSettled())
        co_await qCoro(outcome.get(), &DialogOutcome::settled);
    co_return outcome->value();
}

void clearForgotHolder(QWidget *holder)
{
    // Hiding takes the old widgets out of the layout at once, while deletion waits for the event
    // loop. Deleting directly would be unsafe because a redraw can start from the click handler of
    // the very link being removed.
    for (QWidget *old : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
}

}  // namespace

struct ForgotPasswordSteps
{
    // Parameters are taken by value because the coroutine outlives the call that started it. The
    // shared repository pointer keeps the repository alive until the request ends, whether or not
    // the form does.
    static QCoro::Task<> sendCode(QPointer<ForgotPasswordDialog> form, std::shared_ptr<AuthRepository> repository,
                                  QString email, AppLocalizations texts)
    {
        std::exception_ptr failure;
        try {
            co_await repository->requestPasswordResetCode(email);
        } catch (...) {
            // The exception is only stored here, so that the check for a destroyed form comes
            // before both the success and the failure path.
            failure = std::current_exception();
        }
        if (!form)
            co_return;
        if (failure) {
            qCInfo(lcAuth).noquote() << "[auth] chưa gửi được mã đặt lại: " + errorTypeName(failure);
            // A failure leaves the step, the earlier notice and the countdown as they were, so a
            // failed resend stays on step 1 and can be tried again at once.
            form->m_error = passwordFormErrorMessage(failure, texts);
        } else {
            form->m_step = 1;
            form->m_info = pickText(texts,
                                    QStringLiteral("Nếu email tồn tại, mã đã được gửi. Kiểm tra hộp thư (cả mục spam)."),
                                    QStringLiteral("If the email exists, a code was sent. Check your inbox (and spam)."));
            form->m_countdown->start(60);
        }
        // Comes last because it redraws the form, which makes the step, notice or error set above
        // visible.
        form->setBusy(false);
    }

    static QCoro::Task<> reset(QPointer<ForgotPasswordDialog> form, std::shared_ptr<AuthRepository> repository,
                               QString email, QString code, QString password, AppLocalizations texts)
    {
        std::exception_ptr failure;
        try {
            co_await repository->resetPassword(email, code, password);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!form)
            co_return;
        if (failure) {
            qCInfo(lcAuth).noquote() << "[auth] chưa đặt lại được mật khẩu: " + errorTypeName(failure);
            // The form stays open on step 1 with the typed code and passwords kept, so the user
            // can correct them and submit again.
            form->m_error = passwordFormErrorMessage(failure, texts, somethingWentWrongText(texts));
            form->setBusy(false);
            co_return;
        }
        form->setBusy(false);
        if (DialogRoute *route = form->m_route) {
            // The parent is read before closing, since the route should not be relied on
            // afterwards. The success message then opens over that parent instead of over the
            // closing dialog.
            QWidget *under = route->parentWidget();
            route->closeWith(true);
            if (under) {
                openResultDialog(under, texts, true,
                                 pickText(texts, QStringLiteral("Đặt lại mật khẩu thành công. Hãy đăng nhập bằng mật khẩu mới."),
                                          QStringLiteral("Password reset. Please sign in with your new password.")),
                                 {}, false);
            }
        }
    }
};

ForgotPasswordDialog::ForgotPasswordDialog(ProviderContainer &container, DialogRoute &route, const QString &email,
                                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_route(&route)
    , m_countdown(new ResendCountdown(this))
{
    setObjectName(QStringLiteral("quen-mat-khau"));
    const AppLocalizations texts = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_stepLine = new QWidget(this);
    auto *stepColumn = new QVBoxLayout(m_stepLine);
    stepColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stepLine);

    AppTextFieldSettings emailSettings;
    emailSettings.label = QStringLiteral("Email");
    emailSettings.key = QStringLiteral("quen-mk-email");
    emailSettings.text = email;
    emailSettings.container = &container;
    // The email field stays visible in step 1, so the step check keeps Enter there from requesting
    // another code.
    emailSettings.onSubmitted = [this](const QString &) {
        if (m_step == 0 && !m_busy)
            sendCode();
    };
    m_email = new AppTextField(emailSettings, this);
    column->addWidget(m_email);

    m_stepOnly = new QWidget(this);
    auto *stepOnly = new QVBoxLayout(m_stepOnly);
    stepOnly->setContentsMargins(0, 0, 0, 0);
    stepOnly->setSpacing(12);
    AppTextFieldSettings codeSettings;
    codeSettings.label = pickText(texts, QStringLiteral("Mã đặt lại (6 số)"), QStringLiteral("Reset code (6 digits)"));
    codeSettings.key = QStringLiteral("quen-mk-ma");
    codeSettings.maxLength = 6;
    codeSettings.container = &container;
    m_code = new AppTextField(codeSettings, m_stepOnly);
    if (QLineEdit *edit = m_code->lineEdit()) {
        // Zero to six digits all count as acceptable, so partial typing such as "12" goes through
        // while the letter in "12a" is refused.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), edit));
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    stepOnly->addWidget(m_code);
    PasswordFieldSettings newSettings;
    newSettings.label = pickText(texts, QStringLiteral("Mật khẩu mới"), QStringLiteral("New password"));
    newSettings.boxed = true;
    newSettings.key = QStringLiteral("quen-mk-moi");
    newSettings.container = &container;
    m_new = new PasswordField(newSettings, m_stepOnly);
    stepOnly->addWidget(m_new);
    // Copying carries over the boxed look and the container. Only the confirm field gets a submit
    // handler, so Enter in the first password field does not start the reset.
    PasswordFieldSettings confirmSettings = newSettings;
    confirmSettings.label = pickText(texts, QStringLiteral("Xác nhận mật khẩu mới"), QStringLiteral("Confirm new password"));
    confirmSettings.key = QStringLiteral("quen-mk-xac-nhan");
    confirmSettings.onSubmitted = [this](const QString &) {
        if (!m_busy)
            resetPasswordAction();
    };
    m_confirm = new PasswordField(confirmSettings, m_stepOnly);
    stepOnly->addWidget(m_confirm);
    m_resendHolder = new QWidget(m_stepOnly);
    auto *resendColumn = new QVBoxLayout(m_resendHolder);
    resendColumn->setContentsMargins(0, 0, 0, 0);
    stepOnly->addWidget(m_resendHolder);
    column->addWidget(m_stepOnly);

    m_noticeHolder = new QWidget(this);
    auto *noticeColumn = new QVBoxLayout(m_noticeHolder);
    noticeColumn->setContentsMargins(0, 0, 0, 0);
    noticeColumn->setSpacing(8);
    column->addWidget(m_noticeHolder);

    // The two buttons and the ring are not added to the column here; build() passes them to the
    // dialog as its actions.
    m_cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), {}, this);
    m_cancel->setObjectName(QStringLiteral("quen-mk-huy"));
    m_ring = new ProgressRing(18, 2, palette::brandTeal, 1400, this);
    m_ring->setObjectName(QStringLiteral("quen-mk-dang-gui"));
    m_primary = new PrimaryButton({}, {}, 999, false, this);
    m_primary->setObjectName(QStringLiteral("quen-mk-gui"));

    connect(m_countdown, &ResendCountdown::changed, this, [this] { rebuild(); });
    // Must follow the creation of all widgets, because the redraw dereferences them. It also gives
    // the primary button its first text and handler.
    rebuild();
}

ForgotPasswordDialog::~ForgotPasswordDialog()
{
    // The countdown is a child object that the base class deletes only after this body, so it is
    // stopped while the members used by the redraw are still intact.
    m_countdown->stop();
}

AppDialog *ForgotPasswordDialog::build(ProviderContainer &container, DialogRoute &route, const QString &email)
{
    auto *form = new ForgotPasswordDialog(container, route, email);
    AppDialog::Settings settings;
    settings.title = pickText(appTextsOf(container), QStringLiteral("Quên mật khẩu"), QStringLiteral("Forgot password"));
    settings.content = form;
    settings.maxWidth = 440;
    settings.actions = {form->m_cancel, form->m_ring, form->m_primary};
    return new AppDialog(settings);
}

int ForgotPasswordDialog::resendSeconds() const
{
    return m_countdown->seconds();
}

bool ForgotPasswordDialog::isCountdownRunning() const
{
    return m_countdown->isTicking();
}

void ForgotPasswordDialog::setBusy(bool busy)
{
    m_busy = busy;
    rebuild();
}

// Redraws everything that depends on the step, the busy flag, the messages and the countdown.
// Labels, the resend link and notices are made anew each time, while the input fields are kept so
// typed text survives each countdown change.
void ForgotPasswordDialog::rebuild()
{
    const AppLocalizations texts = appTextsOf(m_container);
    const bool idle = !m_busy;

    clearForgotHolder(m_stepLine);
    m_stepLine->layout()->addWidget(wrappedLabel(
        m_step == 0 ? pickText(texts,
                               QStringLiteral("Nhập email tài khoản. Nếu tồn tại, chúng tôi sẽ gửi mã đặt lại gồm 6 chữ số."),
                               QStringLiteral("Enter your account email. If it exists, we'll send a 6-digit reset code."))
                    : pickText(texts, QStringLiteral("Nhập mã 6 số đã gửi tới email của bạn và chọn mật khẩu mới."),
                               QStringLiteral("Enter the 6-digit code we emailed you and choose a new password.")),
        appFont(14), palette::muted, m_stepLine));

    // Locks the address once a code was sent, because resetPasswordAction() reads this field again
    // and the code belongs to that address.
    if (QLineEdit *edit = m_email->lineEdit())
        edit->setReadOnly(m_step == 1);
    m_stepOnly->setVisible(m_step == 1);

    clearForgotHolder(m_resendHolder);
    // The old link is already due for deletion. During the countdown no new one is made, so
    // resendLink() returns null until the seconds reach 0.
    m_resend = nullptr;
    if (m_countdown->seconds() > 0) {
        m_resendHolder->layout()->addWidget(wrappedLabel(
            pickText(texts, QStringLiteral("Gửi lại mã sau "), QStringLiteral("Resend code in "))
                + formatWaitTime(m_countdown->seconds(), texts),
            appFont(13, 500), palette::muted, m_resendHolder));
    } else {
        m_resend = linkButton(idle ? std::function<void()>([this] { sendCode(); }) : nullptr, appFont(14, 600),
                              palette::deepTeal, pickText(texts, QStringLiteral("Gửi lại mã"), QStringLiteral("Resend code")),
                              m_resendHolder);
        m_resend->setObjectName(QStringLiteral("quen-mk-gui-lai"));
        m_resendHolder->layout()->addWidget(m_resend);
    }

    clearForgotHolder(m_noticeHolder);
    if (m_info) {
        auto *notice = new AppNoticeBanner(noticeSettings(*m_info, AppNoticeTone::success, QStringLiteral("quen-mk-thong-bao")),
                                           m_noticeHolder);
        m_noticeHolder->layout()->addWidget(notice);
    }
    if (m_error) {
        auto *line = new InlineErrorMessage(*m_error, m_noticeHolder);
        line->setObjectName(QStringLiteral("quen-mk-loi"));
        m_noticeHolder->layout()->addWidget(line);
    }
    // An empty holder left visible would still add the column's 12 pixel spacing.
    m_noticeHolder->setVisible(m_info || m_error);

    // Cancel has no handler while a request runs. The route is held weakly, so it is checked again
    // at the moment of the click.
    m_cancel->setOnPressed(idle ? std::function<void()>([this] {
        if (m_route)
            m_route->closeWith(false);
    })
                                : nullptr);
    m_primary->setText(m_step == 0 ? pickText(texts, QStringLiteral("Gửi mã"), QStringLiteral("Send code"))
                                   : pickText(texts, QStringLiteral("Đặt lại mật khẩu"), QStringLiteral("Reset password")));
    m_primary->setOnPressed(idle ? std::function<void()>([this] {
        if (m_step == 0)
            sendCode();
        else
            resetPasswordAction();
    })
                                 : nullptr);
    m_ring->setVisible(m_busy);
}

// Serves the first request as well as each resend. An email of only spaces is trimmed to empty and
// reported without calling the repository.
void ForgotPasswordDialog::sendCode()
{
    if (m_busy)
        return;
    const AppLocalizations texts = appTextsOf(m_container);
    const QString email = m_email->text().trimmed();
    if (email.isEmpty()) {
        m_error = pickText(texts, QStringLiteral("Vui lòng nhập email"), QStringLiteral("Email is required"));
        rebuild();
        return;
    }
    // Cleared before setBusy() so that its redraw already removes the old error.
    m_error.reset();
    setBusy(true);
    // The returned task is dropped on purpose: a QCoro task starts at once and carries on without
    // its handle, reporting back through the weak pointer.
    ForgotPasswordSteps::sendCode(QPointer<ForgotPasswordDialog>(this), m_container.read(authRepositoryProvider), email,
                                  texts);
}

// Checks the code first and then the passwords, showing only the first problem found. The email
// and code are trimmed, but the passwords are passed on exactly as typed.
void ForgotPasswordDialog::resetPasswordAction()
{
    if (m_busy)
        return;
    const AppLocalizations texts = appTextsOf(m_container);
    const QString code = m_code->text().trimmed();
    if (code.isEmpty()) {
        m_error = pickText(texts, QStringLiteral("Nhập mã đặt lại"), QStringLiteral("Enter the reset code"));
        rebuild();
        return;
    }
    if (const std::optional<QString> problem = newPasswordProblem(m_new->text(), m_confirm->text(), texts)) {
        m_error = problem;
        rebuild();
        return;
    }
    m_error.reset();
    setBusy(true);
    ForgotPasswordSteps::reset(QPointer<ForgotPasswordDialog>(this), m_container.read(authRepositoryProvider),
                               m_email->text().trimmed(), code, m_new->text(), texts);
}

DialogRoute *openForgotPasswordDialog(QWidget *context, ProviderContainer &container, const QString &email)
{
    // The builder keeps only a pointer to the container, which therefore has to outlive it, but
    // its own copy of the email.
    ProviderContainer *c = &container;
    return openAppDialog(
        context, [c, email](DialogRoute &route) -> QWidget * { return ForgotPasswordDialog::build(*c, route, email); },
        {.barrierDismissible = false, .dismissWithEsc = true});
}

QCoro::Task<bool> showForgotPasswordDialog(QWidget *context, ProviderContainer &container, QString email)
{
    const QVariant value =
        co_await awaitForgotPasswordOutcome(openForgotPasswordDialog(context, container, email)->outcome());
    // A dialog closed without a value gives an invalid variant, which counts as false just like
    // Cancel; only closeWith(true) after a successful reset gives true.
    co_return value.isValid() && value.toBool();
}

}  // namespace quoven
