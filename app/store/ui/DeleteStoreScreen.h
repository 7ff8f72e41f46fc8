#pragma once

#include "store/StoreDeletionState.h"
#include "store/StoreProfile.h"
#include "core/texts/AppTexts.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/PasswordField.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

class QLabel;

namespace quoven {

class ProviderContainer;
class ResendCountdown;
template<class T>
class AsyncValueView;

// Whether the typed name is the store's: both without their outer blanks
// and without regard to case. The request still carries what was typed.
bool storeNameMatches(const QString &typed, const QString &storeName);

// The methods the screen offers: the server's list, or the password alone
// while the state is unknown or names none. An empty list means none.
QStringList storeDeletionMethods(const std::optional<StoreDeletionState> &state);
// The selected method when offered, else the first one offered.
QString chosenStoreDeletionMethod(const QStringList &methods, const QString &selected);
// "Mật khẩu" / "Password", "Google", "Apple", "Mã qua email" / "Emailed
// code"; any other code as it is.
QString reauthMethodLabel(const QString &method, const AppLocalizations &texts);

// "/store-settings/delete": the owner schedules the store's deletion after
// typing its name and proving who they are. A success shows its dialog over
// the window and lets the frozen-store gate take over.
class DeleteStoreScreen final : public QWidget
{
    Q_OBJECT
public:
    struct Hooks
    {
        // Replaces the current location: Cancel ("/store-settings") and
        // Contact support ("/support").
        std::function<void(const QString &location)> go;
        // The Google verification control of the sign-in area, given the
        // screen's error callback. Unset: only the no-configuration line.
        std::function<QWidget *(ProviderContainer &, std::function<void(std::exception_ptr)> onError, QWidget *parent)>
            googleButton;
    };

    DeleteStoreScreen(ProviderContainer &container, Hooks hooks, QWidget *parent = nullptr);
    ~DeleteStoreScreen() override;

    QStringList methods() const;
    QString chosenMethod() const;
    bool isBusy() const { return m_busy; }
    bool isSendingCode() const { return m_sendingCode; }
    int cooldownSeconds() const;
    std::optional<QString> errorText() const { return m_error; }
    std::optional<QString> codeNotice() const { return m_notice; }
    bool isDeleteEnabled() const;

    // The controls of the body now shown (none before the profile is known
    // or where the method does not show them).
    AppTextField *nameField() const { return m_nameField; }
    PasswordField *passwordField() const { return m_passwordField; }
    AppTextField *codeField() const { return m_codeField; }
    SecondaryButton *sendCodeButton() const { return m_sendCode; }
    AccentButton *deleteButton() const { return m_delete; }
    SecondaryButton *cancelButton() const { return m_cancel; }
    SecondaryButton *supportButton() const { return m_support; }
    QList<ChoicePill *> methodChips() const;

    // Chooses a method as its chip does (nothing while busy).
    void chooseMethod(const QString &method);
    void sendReauthCode();
    void submitStoreDeletion();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildBody(const StoreProfile &profile);
    void rebuildBody();
    void fillBody();
    QWidget *methodPanel(const QString &method, QWidget *parent);
    void refreshControls();
    void refreshSendCode();
    void startResendCooldown(int seconds);
    void openPrivacyPage();
    void setBusy(bool busy);
    QString signedInEmail() const;

    ProviderContainer &m_container;
    Hooks m_hooks;
    AsyncValueView<StoreProfile> *m_view = nullptr;
    QPointer<QWidget> m_bodyHost;
    QPointer<QWidget> m_body;
    std::optional<StoreProfile> m_profile;
    std::optional<StoreDeletionState> m_state;
    ResendCountdown *m_cooldown = nullptr;

    QString m_nameText;
    QString m_passwordText;
    QString m_codeText;
    QString m_selected;
    bool m_busy = false;
    bool m_sendingCode = false;
    bool m_opened = false;
    std::optional<QString> m_notice;
    std::optional<QString> m_error;

    QPointer<AppTextField> m_nameField;
    QPointer<PasswordField> m_passwordField;
    QPointer<AppTextField> m_codeField;
    QPointer<SecondaryButton> m_sendCode;
    QPointer<QLabel> m_noticeLabel;
    QPointer<QWidget> m_errorBox;
    QPointer<AccentButton> m_delete;
    QPointer<SecondaryButton> m_cancel;
    QPointer<SecondaryButton> m_support;
    QList<QPointer<ChoicePill>> m_chips;
};

}  // namespace quoven
