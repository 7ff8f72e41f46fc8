#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace quoven {

class AppDialog;
class DialogRoute;
class LinkButton;
class PasswordField;
class PrimaryButton;
class ProviderContainer;
class SecondaryButton;

// The proof a payout change is sent with: ("password", password, "") or
// ("google", "", id token).
struct PayoutReauth
{
    QString method;
    QString password;
    QString idToken;
    bool operator==(const PayoutReauth &) const = default;
};

// What the dialog takes from the sign-in area, handed in by the shell.
struct PayoutReauthHooks
{
    // The Google choice of a re-authentication, made with the given control
    // key; none leaves its place empty.
    std::function<QWidget *(ProviderContainer &container, const QString &key)> googleReauth;
    // Opens the forgot-password dialog over `context` for `email`.
    std::function<void(QWidget *context, ProviderContainer &container, const QString &email)> forgotPassword;
};

// "Confirm your identity" before the payout account changes: the current
// password, the forgot-password link and the Google line. Confirm closes it
// with the proof; it does nothing while neither a Google id token nor a
// password is there.
class PayoutReauthDialog final : public QWidget
{
    Q_OBJECT
public:
    PayoutReauthDialog(ProviderContainer &container, DialogRoute &route, const PayoutReauthHooks &hooks,
                       QWidget *parent = nullptr);

    static AppDialog *build(ProviderContainer &container, DialogRoute &route, const PayoutReauthHooks &hooks);

    PasswordField *passwordField() const { return m_password; }
    LinkButton *forgotLink() const { return m_forgot; }
    SecondaryButton *cancelButton() const { return m_cancel; }
    PrimaryButton *confirmButton() const { return m_confirm; }

    // Where a Google verification hands back its id token, before Confirm.
    void setGoogleIdToken(const QString &idToken) { m_googleIdToken = idToken; }
    void confirm();

private:
    ProviderContainer &m_container;
    QPointer<DialogRoute> m_route;
    PayoutReauthHooks m_hooks;
    QString m_googleIdToken;
    QString m_email;
    PasswordField *m_password = nullptr;
    LinkButton *m_forgot = nullptr;
    SecondaryButton *m_cancel = nullptr;
    PrimaryButton *m_confirm = nullptr;
};

// Shows the dialog over `context`; none when it was cancelled or dismissed.
QCoro::Task<std::optional<PayoutReauth>> askPayoutReauth(QWidget *context, ProviderContainer &container,
                                                         PayoutReauthHooks hooks);

}  // namespace quoven
