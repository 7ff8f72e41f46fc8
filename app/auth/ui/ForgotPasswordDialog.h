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
class PasswordField;
class PrimaryButton;
class ProgressRing;
class ProviderContainer;
class ResendCountdown;
class SecondaryButton;

// Resetting a forgotten password in two steps: the account's e-mail gets a
// 6-digit code, then the code and a new password set it. Another code may
// be asked for once a minute.
class ForgotPasswordDialog final : public QWidget
{
    Q_OBJECT
public:
    ForgotPasswordDialog(ProviderContainer &container, DialogRoute &route, const QString &email,
                         QWidget *parent = nullptr);
    ~ForgotPasswordDialog() override;

    static AppDialog *build(ProviderContainer &container, DialogRoute &route, const QString &email);

    int step() const { return m_step; }
    bool isBusy() const { return m_busy; }
    std::optional<QString> errorText() const { return m_error; }
    std::optional<QString> infoText() const { return m_info; }
    int resendSeconds() const;
    bool isCountdownRunning() const;

    AppTextField *emailField() const { return m_email; }
    AppTextField *codeField() const { return m_code; }
    PasswordField *newField() const { return m_new; }
    PasswordField *confirmField() const { return m_confirm; }
    PrimaryButton *primaryButton() const { return m_primary; }
    LinkButton *resendLink() const { return m_resend; }

    void sendCode();
    void resetPasswordAction();

private:
    friend struct ForgotPasswordSteps;

    void setBusy(bool busy);
    void rebuild();

    ProviderContainer &m_container;
    QPointer<DialogRoute> m_route;
    int m_step = 0;
    bool m_busy = false;
    std::optional<QString> m_error;
    std::optional<QString> m_info;
    ResendCountdown *m_countdown;

    AppTextField *m_email = nullptr;
    AppTextField *m_code = nullptr;
    PasswordField *m_new = nullptr;
    PasswordField *m_confirm = nullptr;
    QWidget *m_stepLine = nullptr;
    QWidget *m_stepOnly = nullptr;
    QWidget *m_resendHolder = nullptr;
    LinkButton *m_resend = nullptr;
    QWidget *m_noticeHolder = nullptr;
    SecondaryButton *m_cancel = nullptr;
    PrimaryButton *m_primary = nullptr;
    ProgressRing *m_ring = nullptr;
};

// True only when a reset succeeded. Escape closes it; a click outside does not.
DialogRoute *openForgotPasswordDialog(QWidget *context, ProviderContainer &container, const QString &email);
QCoro::Task<bool> showForgotPasswordDialog(QWidget *context, ProviderContainer &container, QString email);

}  // namespace quoven
