/*
 * Proves an e-mail address by a mailed code and tells the sign-up whether it may go on.
 * verifyEmailBeforeSignUp() drives it: it has the first code sent, opens the dialog and waits for
 * the outcome. In the dialog a press sets m_busy and starts a wait in VerifyEmailSteps, which
 * later sets m_error, restarts the countdown or closes the route. refresh() draws from m_busy,
 * m_error and the countdown, so these must be set before it runs.
 */
#include "auth/ui/VerifyEmailScreen.h"

#include "auth/AuthRepository.h"
#include "auth/ResendCountdown.h"
#include "auth/SignUpErrorMessages.h"
#include "core/time/WaitTime.h"
#include "core/errors/ErrorTypeName.h"
#include "core/session/AuthLog.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/ErrorViews.h"
#include "ui/FieldFrame.h"
#include "ui/ProgressRing.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Empties a holder so that refresh() can fill it again. The holder's layout is not a QWidget, so
// it stays.
void clearVerifyEmailHolder(QWidget *holder)
{
    for (QWidget *old : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // The old link may be the one whose click led here (resendEmailCode, setBusy, refresh), so
        // it must outlive its own handler. Hiding it takes it out of the layout at once, and old
        // and new never show side by side.
        old->hide();
        old->deleteLater();
    }
}

// Holding the outcome by value keeps it alive for the whole wait, even when the dialog has gone.
QCoro::Task<QVariant> awaitVerifyEmailOutcome(std::shared_ptr<DialogOutcome> outcome)
{
    // A signal sent before the wait begins would be missed and the wait would not end, so a
    // settled outcome is read straight away.
    if (!outcome->isSettled())
        co_await qCoro(outcome.get(), &DialogOutcome::settled);
    co_return outcome->value();
}

}  // namespace

// The dialog's waits. Each holds the dialog weakly: one that has closed
// meanwhile is left alone. None lets a failure escape (nobody awaits them).
struct VerifyEmailSteps
{
    static QCoro::Task<> verify(QPointer<VerifyEmailScreen> screen, std::shared_ptr<AuthRepository> repository,
                                QString email, QString code, AppLocalizations texts)
    {
        // The failure is kept, not handled in the catch, so that success and failure both pass the
        // check that the screen still exists.
        std::exception_ptr failure;
        try {
            co_await repository->verifyEmail(email, code);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!screen)
            co_return;
        if (!failure) {
            if (DialogRoute *route = screen->m_route)
                route->closeWith(true);
            // Closing may destroy the screen, so the weak pointer is asked again before it is
            // used.
            if (screen)
                screen->setBusy(false);
            co_return;
        }
        qCInfo(lcAuth).noquote() << "[auth] mã xác minh email bị từ chối: " + errorTypeName(failure);
        // Set before setBusy(), whose refresh() draws it.
        screen->m_error = emailCodeErrorMessage(failure, texts);
        screen->setBusy(false);
    }

    static QCoro::Task<> resend(QPointer<VerifyEmailScreen> screen, std::shared_ptr<AuthRepository> repository,
                                QString email, AppLocalizations texts)
    {
        std::optional<EmailVerificationAnswer> answer;
        std::exception_ptr failure;
        try {
            answer = co_await repository->sendEmailVerification(email);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!screen)
            co_return;
        if (answer) {
            // Whether the check is still on does not matter here: the dialog
            // is open, so a code is what the person is waiting for.
            screen->startResendCountdown(answer->retryAfter);
        } else {
            qCInfo(lcAuth).noquote() << "[auth] chưa gửi lại được mã xác minh email: " + errorTypeName(failure);
            screen->m_error = emailCodeErrorMessage(failure, texts);
        }
        // Comes last, with the new countdown already running; the other way round the link would
        // be usable for a moment. After a failure the countdown is left as it was, so a link whose
        // wait had run out can be pressed again at once.
        screen->setBusy(false);
    }
};

VerifyEmailScreen::VerifyEmailScreen(ProviderContainer &container, DialogRoute &route, const QString &email,
                                     int retryAfter, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_route(&route)
    , m_email(email)
    , m_countdown(new ResendCountdown(this))
{
    setObjectName(QStringLiteral("verify-email"));
    const AppLocalizations texts = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *lead = wrappedLabel(
        pickText(texts, QStringLiteral("Chúng tôi đã gửi mã 6 số tới %1. Nhập mã để xác nhận email hoạt động."),
                 QStringLiteral("We emailed a 6-digit code to %1. Enter it to confirm the email works."))
            .arg(email),
        appFont(14), palette::muted, this);
    // The address is part of this text; without the plain format, markup in it could be taken for
    // rich text.
    lead->setTextFormat(Qt::PlainText);
    lead->setObjectName(QStringLiteral("verify-email-lead"));
    column->addWidget(lead);

    AppTextFieldSettings codeSettings;
    codeSettings.label = pickText(texts, QStringLiteral("Mã xác minh (6 số)"), QStringLiteral("Verification code (6 digits)"));
    codeSettings.key = QStringLiteral("verify-email-code");
    codeSettings.maxLength = 6;
    codeSettings.autofocus = true;
    codeSettings.container = &container;
    codeSettings.onSubmitted = [this](const QString &) {
        if (!m_busy)
            submitEmailCode();
    };
    m_code = new AppTextField(codeSettings, this);
    if (QLineEdit *edit = m_code->lineEdit()) {
        // Zero to six digits, so that a half-typed code also counts as acceptable input.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), edit));
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    column->addWidget(m_code);

    m_resendHolder = new QWidget(this);
    auto *resendColumn = new QVBoxLayout(m_resendHolder);
    resendColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_resendHolder);

    m_errorHolder = new QWidget(this);
    auto *errorColumn = new QVBoxLayout(m_errorHolder);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_errorHolder);

    // Both buttons start without a handler; refresh() supplies it. They are not added to this
    // column, because build() passes them to the dialog as its actions.
    m_cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), {}, this);
    m_cancel->setObjectName(QStringLiteral("verify-email-cancel"));
    m_verify = new PrimaryButton(pickText(texts, QStringLiteral("Xác minh"), QStringLiteral("Verify")), {}, 999, false, this);
    m_verify->setObjectName(QStringLiteral("verify-email-submit"));
    auto *ringLayout = new QHBoxLayout(m_verify);
    ringLayout->setContentsMargins(0, 0, 0, 0);
    m_ring = new ProgressRing(18, 2, palette::white, 900, m_verify);
    m_ring->setObjectName(QStringLiteral("verify-email-busy"));
    ringLayout->addWidget(m_ring, 0, Qt::AlignCenter);

    // Connected before the countdown starts, so that its first `changed` draws the link and sets
    // the button handlers. refresh() uses the holders, buttons and ring without null checks, so
    // all of them must exist by now.
    connect(m_countdown, &ResendCountdown::changed, this, [this] { refresh(); });
    startResendCountdown(retryAfter);
}

VerifyEmailScreen::~VerifyEmailScreen()
{
    // The countdown is a child, deleted only by the base destructor when this class's members are
    // already gone, so it is stopped while they still exist.
    m_countdown->stop();
}

AppDialog *VerifyEmailScreen::build(ProviderContainer &container, DialogRoute &route, const QString &email,
                                    int retryAfter)
{
    auto *screen = new VerifyEmailScreen(container, route, email, retryAfter);
    AppDialog::Settings settings;
    settings.title = pickText(appTextsOf(container), QStringLiteral("Xác minh email"), QStringLiteral("Verify email"));
    settings.content = screen;
    settings.maxWidth = 420;
    settings.actions = {screen->m_cancel, screen->m_verify};
    return new AppDialog(settings);
}

int VerifyEmailScreen::resendSeconds() const
{
    return m_countdown->seconds();
}

bool VerifyEmailScreen::isCountdownRunning() const
{
    return m_countdown->isTicking();
}

void VerifyEmailScreen::startResendCountdown(int seconds)
{
    m_countdown->start(seconds);  // redraws through `changed`
}

void VerifyEmailScreen::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

// Makes a new link on every call, countdown changes included, so a pointer from resendLink() must
// not be kept. The code field is left alone and keeps what was typed.
void VerifyEmailScreen::refresh()
{
    const AppLocalizations texts = appTextsOf(m_container);
    const bool idle = !m_busy;

    clearVerifyEmailHolder(m_resendHolder);
    const int seconds = m_countdown->seconds();
    const bool waiting = seconds >= 1;
    const QString label = waiting ? pickText(texts, QStringLiteral("Gửi lại mã sau %1"), QStringLiteral("Resend code in %1"))
                                        .arg(formatWaitTime(seconds, texts))
                                  : pickText(texts, QStringLiteral("Gửi lại mã"), QStringLiteral("Resend code"));
    // With 45 seconds left the link is muted and has no handler; at 0 it works when idle; at 0
    // while busy it reads "Resend code" but stays muted and disabled.
    const bool usable = idle && !waiting;
    m_resend = linkButton(usable ? std::function<void()>([this] { resendEmailCode(); }) : nullptr, appFont(14, 600),
                          waiting || !idle ? palette::muted : palette::deepTeal, label, m_resendHolder);
    m_resend->setObjectName(QStringLiteral("verify-email-resend"));
    m_resend->setEnabled(usable);
    m_resendHolder->layout()->addWidget(m_resend);
    m_resendHolder->layout()->setAlignment(m_resend, Qt::AlignLeft);

    clearVerifyEmailHolder(m_errorHolder);
    if (m_error) {
        auto *line = new InlineErrorMessage(*m_error, m_errorHolder);
        line->setObjectName(QStringLiteral("verify-email-error"));
        m_errorHolder->layout()->addWidget(line);
    }
    // A hidden holder takes no room, so the column shows no extra 12 px gap when there is no
    // error.
    m_errorHolder->setVisible(bool(m_error));

    m_cancel->setOnPressed(idle ? std::function<void()>([this] {
        if (m_route)
            m_route->closeWith(false);
    })
                                : nullptr);
    m_verify->setOnPressed(idle ? std::function<void()>([this] { submitEmailCode(); }) : nullptr);
    m_verify->setText(m_busy ? QString() : pickText(texts, QStringLiteral("Xác minh"), QStringLiteral("Verify")));
    m_ring->setVisible(m_busy);
}

void VerifyEmailScreen::submitEmailCode()
{
    if (m_busy)
        return;
    const AppLocalizations texts = appTextsOf(m_container);
    const QString code = m_code->text().trimmed();
    // Only an empty code is answered here, without a request; any other text goes to the server to
    // be judged.
    if (code.isEmpty()) {
        m_error = pickText(texts, QStringLiteral("Nhập mã xác minh"), QStringLiteral("Enter the verification code"));
        refresh();
        return;
    }
    m_error.reset();
    // Must come before the wait starts: a QCoro task runs at once up to its first suspension, so
    // one that finished immediately would clear the flag before it was set, and the dialog would
    // stay busy.
    setBusy(true);
    VerifyEmailSteps::verify(QPointer<VerifyEmailScreen>(this), m_container.read(authRepositoryProvider), m_email, code,
                             texts);
}

void VerifyEmailScreen::resendEmailCode()
{
    if (m_busy)
        return;
    m_error.reset();
    setBusy(true);
    VerifyEmailSteps::resend(QPointer<VerifyEmailScreen>(this), m_container.read(authRepositoryProvider), m_email,
                             appTextsOf(m_container));
}

DialogRoute *openVerifyEmailScreen(QWidget *context, ProviderContainer &container, const QString &email, int retryAfter)
{
    // The builder captures a pointer, since capturing the reference by value would copy the
    // container; the container must therefore outlive the builder's use of it.
    ProviderContainer *c = &container;
    return openAppDialog(
        context,
        [c, email, retryAfter](DialogRoute &route) -> QWidget * {
            return VerifyEmailScreen::build(*c, route, email, retryAfter);
        },
        {.barrierDismissible = false, .dismissWithEsc = true});
}

QCoro::Task<bool> verifyEmailBeforeSignUp(QWidget *context, ProviderContainer &container, QString email)
{
    if (!needsEmailVerification(email))
        co_return true;
    const QString address = email.trimmed();
    // The page may close during the request, so it is watched weakly and tested before a dialog is
    // opened on it.
    QPointer<QWidget> page(context);
    ProviderContainer *c = &container;
    const AppLocalizations texts = appTextsOf(container);
    std::optional<EmailVerificationAnswer> answer;
    std::exception_ptr failure;
    try {
        answer = co_await c->read(authRepositoryProvider)->sendEmailVerification(address);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!answer) {
        qCInfo(lcAuth).noquote() << "[auth] chưa gửi được mã xác minh email: " + errorTypeName(failure);
        if (page)
            co_await showResultDialog(page, texts, false, emailCodeErrorMessage(failure, texts));
        co_return false;
    }
    // Asked before the page is tested, so a switched-off check lets the sign-up go on even if the
    // page has closed.
    if (!answer->enabled)
        co_return true;
    if (!page)
        co_return false;
    const QVariant result =
        co_await awaitVerifyEmailOutcome(openVerifyEmailScreen(page, *c, address, answer->retryAfter)->outcome());
    // An outcome without a value counts as not verified, the same as Cancel.
    co_return result.isValid() && result.toBool();
}

}  // namespace quoven
