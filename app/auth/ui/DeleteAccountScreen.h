#pragma once

#include "auth/AccountDeletion.h"
#include "core/state/AsyncValue.h"
#include "ui/PasswordField.h"
#include "ui/Buttons.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;

namespace quoven {

class AccentButton;
class AppRouter;
class PasswordField;
class ProviderContainer;
class SecondaryButton;
template<class T>
class AsyncValueView;

// Deleting the signed-in person's own login for good. The server's
// pre-check says what ends and which proofs it takes; the deletion carries
// the typed password as the proof, and a success signs this PC out.
class DeleteAccountScreen : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        QPointer<AppRouter> router;
        // Opened over the frozen-store screen: "Back" calls this instead of
        // moving the router, and the store notes change.
        bool fromFrozenStore = false;
        std::function<void()> closePushed;
    };

    DeleteAccountScreen(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    // How far the pre-check got: data once it is shown.
    AsyncPhase precheckPhase() const;
    std::optional<QString> errorText() const { return m_error; }
    SecondaryButton *backButton() const { return m_back; }
    PasswordField *passwordField() const { return m_password; }
    AccentButton *submitButton() const { return m_submit; }

    void confirmAccountDeletion(const QString &method, const QString &secret);
    void goBack();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildBody(const AccountDeletionPrecheck &precheck, bool stale);
    void reloadPrecheck();
    void refreshControls();
    void showError();
    void deletionFailed(std::exception_ptr failure, const QString &method);

    ProviderContainer &m_container;
    Settings m_settings;
    SecondaryButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    AsyncValueView<AccountDeletionPrecheck> *m_view = nullptr;
    QPointer<PasswordField> m_password;
    QPointer<AccentButton> m_submit;
    QPointer<QWidget> m_errorBox;
    QString m_passwordText;
    std::optional<AccountDeletionPrecheck> m_shown;
    bool m_stale = false;
    bool m_busy = false;
    bool m_soleOwnerSeen = false;
    std::optional<QString> m_error;
};

}  // namespace quoven
