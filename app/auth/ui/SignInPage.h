#pragma once

#include "auth/RememberedAccountStore.h"
#include "auth/SignInActions.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quoven {

class AppCheckbox;
class AppTextField;
class GoogleSignInButton;
class LinkButton;
class PasswordField;
class PrimaryButton;
class SubmitHint;
class ProviderContainer;
class SecondaryButton;
class ShakeOnChange;
class AppLocalizations;
struct SignedInUser;

// The page at "/login": e-mail and password sign-in for owners and managers,
// the remembered account's greeting, the reasons a session ended, the
// sign-in failures in the user's language and the support contacts. The
// steps that talk to the server belong to the auth controller; the page
// holds the form state, shows what runs and what came back, and moves on to
// the user's first page.
class SignInPage : public QWidget
{
    Q_OBJECT
public:
    // How the page moves elsewhere (the router's go). Without one it relies
    // on the router leaving "/login" when the sign-in status changes.
    using Navigate = std::function<void(const QString &location, const QVariant &extra)>;

    // By window width: two panes from 900 px, the brand card from 600 px,
    // the compact sheet below.
    enum class Arrangement { twoPane, card, compact };
    static Arrangement arrangementFor(int windowWidth);

    // The support contacts under the form belong to the support area; the
    // app's routes hand in its widgets. Without them the page leaves the
    // place empty.
    struct SupportBlocks {
        std::function<QWidget *(ProviderContainer &container, bool onDark)> card;
        std::function<QWidget *(ProviderContainer &container)> strip;
    };

    explicit SignInPage(ProviderContainer &container, Navigate navigate = {}, QWidget *parent = nullptr,
                        SupportBlocks supportBlocks = {});
    ~SignInPage() override;

    Arrangement arrangement() const { return m_arrangement; }
    bool isBusy() const { return m_busy; }
    std::optional<QString> errorText() const { return m_errorText; }
    std::optional<int> throttleSeconds() const { return m_throttleSeconds; }
    int shakeCount() const { return m_shakeCount; }
    bool rememberAccount() const { return m_rememberAccount; }
    std::optional<RememberedAccount> rememberedAccount() const { return m_rememberedAccount; }

    AppTextField *emailField() const { return m_email; }
    PasswordField *passwordField() const { return m_password; }
    PrimaryButton *submitButton() const { return m_submit; }
    GoogleSignInButton *googleButton() const { return m_google; }
    bool isGoogleAvailable() const { return m_googleAvailable; }

    // Both fields filled and nothing running.
    bool canSubmit() const;

    // The password sign-in (the submit button and Enter in the password
    // field). Ignored while another action runs.
    void passwordSignInAction();
    // The Google sign-in once the Google button has an id token.
    void googleSignInAction(const QString &idToken);
    // A failure of the Google button before any id token existed.
    void showGoogleFailure(const std::exception_ptr &failure);
    // "Use another account" under the greeting.
    void useAnotherAccountAction();

protected:
    QWidget *supportCard(bool onDark);
    QWidget *supportStrip();

    void showEvent(QShowEvent *event) override;

private:
    friend struct SignInPageSteps;

    void rebuild();
    QWidget *buildForm();
    QWidget *buildTwoPane(QWidget *form);
    QSize layoutSize() const;
    void checkArrangement();
    void refreshState();
    void refreshSubmitArea();
    void refreshFailureArea();
    void refreshGreeting();

    // The failure line and how to say it in a given language (none for a
    // text that cannot be said again).
    using ErrorTexter = std::function<QString(const AppLocalizations &)>;
    void setErrorText(std::optional<QString> text, ErrorTexter texter = {});
    void startAction();
    void endAction();
    void finishSignIn(const SignedInUser &user, bool autofillStep);
    void failPasswordSignIn(const std::exception_ptr &failure);
    void finishUseAnotherAccount();
    void showNoAccessDialog(const QString &message);
    SignInScreenHooks screenHooks();
    void openForgotPassword();
    void goToSignUp();
    void setGoogleAvailable(bool available);
    void loadRememberedAccount();

    ProviderContainer &m_container;
    Navigate m_navigate;
    SupportBlocks m_supportBlocks;
    std::shared_ptr<RememberedAccountStore> m_store;

    // Screen state.
    bool m_googleAvailable = false;
    int m_shakeCount = 0;
    bool m_busy = false;
    std::optional<QString> m_errorText;
    ErrorTexter m_errorTexter;
    bool m_rememberAccount = true;
    std::optional<RememberedAccount> m_rememberedAccount;
    std::optional<int> m_throttleSeconds;

    Arrangement m_arrangement = Arrangement::card;
    bool m_tallPane = true;
    bool m_shownOnce = false;

    // The shown widgets, rebuilt with the arrangement and the language.
    QWidget *m_frame = nullptr;
    QList<QPointer<QWidget>> m_oldFrames;
    QVBoxLayout *m_root = nullptr;
    AppTextField *m_email = nullptr;
    PasswordField *m_password = nullptr;
    ShakeOnChange *m_shake = nullptr;
    PrimaryButton *m_submit = nullptr;
    QWidget *m_ring = nullptr;
    SubmitHint *m_hint = nullptr;
    AppCheckbox *m_remember = nullptr;
    LinkButton *m_forgot = nullptr;
    LinkButton *m_signUp = nullptr;
    QWidget *m_greeting = nullptr;
    LinkButton *m_anotherAccount = nullptr;
    QWidget *m_failureArea = nullptr;
    QWidget *m_reasonHolder = nullptr;
    QWidget *m_noticeArea = nullptr;
    QWidget *m_social = nullptr;
    QWidget *m_socialDivider = nullptr;
    GoogleSignInButton *m_google = nullptr;
};

}  // namespace quoven
