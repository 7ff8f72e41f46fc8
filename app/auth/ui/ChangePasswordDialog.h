#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;

namespace quoven {

class AppDialog;
class DialogRoute;
class LinkButton;
class PasswordField;
class PrimaryButton;
class ProgressRing;
class ProviderContainer;
class SecondaryButton;

// The password change form. Normal: current, new and confirm, Cancel and
// Save. Forced (the server requires a new password before anything else):
// it cannot be dismissed, and offers the forgotten-password road and
// signing out, so nobody is ever stuck behind it.
class ChangePasswordDialog final : public QWidget
{
    Q_OBJECT
public:
    ChangePasswordDialog(ProviderContainer &container, DialogRoute &route, bool forced, QWidget *parent = nullptr);

    // The card holding a new form, for the dialog route.
    static AppDialog *build(ProviderContainer &container, DialogRoute &route, bool forced);

    bool isForced() const { return m_forced; }
    bool isBusy() const { return m_busy; }
    std::optional<QString> errorText() const { return m_error; }

    PasswordField *currentField() const { return m_current; }
    PasswordField *newField() const { return m_new; }
    PasswordField *confirmField() const { return m_confirm; }
    PrimaryButton *submitButton() const { return m_submit; }
    SecondaryButton *cancelButton() const { return m_cancel; }
    LinkButton *forgotLink() const { return m_forgot; }
    LinkButton *signOutLink() const { return m_signOut; }

    void submit();
    void signOutAction();
    void forgotPasswordAction();

private:
    friend struct ChangePasswordSteps;

    void setBusy(bool busy);
    void setError(std::optional<QString> error);
    void refresh();

    ProviderContainer &m_container;
    QPointer<DialogRoute> m_route;
    bool m_forced;
    bool m_busy = false;
    std::optional<QString> m_error;

    PasswordField *m_current = nullptr;
    PasswordField *m_new = nullptr;
    PasswordField *m_confirm = nullptr;
    QWidget *m_errorHolder = nullptr;
    LinkButton *m_forgot = nullptr;
    LinkButton *m_signOut = nullptr;
    SecondaryButton *m_cancel = nullptr;
    PrimaryButton *m_submit = nullptr;
    ProgressRing *m_ring = nullptr;
};

// Shows the form; true only when the password was changed. Forced: neither
// a click outside nor Escape closes it.
DialogRoute *openChangePasswordDialog(QWidget *context, ProviderContainer &container, bool forced = false);
QCoro::Task<bool> showChangePasswordDialog(QWidget *context, ProviderContainer &container, bool forced = false);

}  // namespace quoven
