#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace quoven {

class AppDialog;
class AppTextField;
class DialogRoute;
class LinkButton;
class PrimaryButton;
class ProgressRing;
class ProviderContainer;
class ResendCountdown;
class SecondaryButton;

// Proof that a new owner's address receives mail: the 6-digit code the
// server sent to it, typed in before the account is created. Another code
// may be asked for once the server's wait has run out. Closes with true
// once the server accepted a code, false on Cancel.
class VerifyEmailScreen final : public QWidget
{
    Q_OBJECT
public:
    VerifyEmailScreen(ProviderContainer &container, DialogRoute &route, const QString &email, int retryAfter,
                      QWidget *parent = nullptr);
    ~VerifyEmailScreen() override;

    static AppDialog *build(ProviderContainer &container, DialogRoute &route, const QString &email, int retryAfter);

    QString email() const { return m_email; }
    bool isBusy() const { return m_busy; }
    std::optional<QString> errorText() const { return m_error; }
    int resendSeconds() const;
    bool isCountdownRunning() const;

    AppTextField *codeField() const { return m_code; }
    LinkButton *resendLink() const { return m_resend; }
    PrimaryButton *verifyButton() const { return m_verify; }
    SecondaryButton *cancelButton() const { return m_cancel; }

    void submitEmailCode();
    void resendEmailCode();
    void startResendCountdown(int seconds);

private:
    friend struct VerifyEmailSteps;

    void setBusy(bool busy);
    void refresh();

    ProviderContainer &m_container;
    QPointer<DialogRoute> m_route;
    QString m_email;
    bool m_busy = false;
    std::optional<QString> m_error;
    ResendCountdown *m_countdown;

    AppTextField *m_code = nullptr;
    QWidget *m_resendHolder = nullptr;
    LinkButton *m_resend = nullptr;
    QWidget *m_errorHolder = nullptr;
    SecondaryButton *m_cancel = nullptr;
    PrimaryButton *m_verify = nullptr;
    ProgressRing *m_ring = nullptr;
};

DialogRoute *openVerifyEmailScreen(QWidget *context, ProviderContainer &container, const QString &email, int retryAfter);

// The check a sign-up runs before it creates an account with `email`: true
// when it may go on (the address needs no check, the server has the check
// switched off, or a code was accepted), false when it must stop (sending
// failed and was shown, the dialog was cancelled, the page went away).
QCoro::Task<bool> verifyEmailBeforeSignUp(QWidget *context, ProviderContainer &container, QString email);

}  // namespace quoven
