#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quoven {

class AppTextField;
class ClockTimer;
class ConsentCheckboxes;
class GoogleSignInButton;
class LinkButton;
class PasswordField;
class PrimaryButton;
class ProviderContainer;
class ReferralCodeStore;
class SubmitHint;

// The page at "/register": a new owner creates the account and its store in
// one step, with e-mail and password or with a Google identity. It also
// takes the referral code of whoever invited them (typed, or from the
// route's "ref"), looks it up after a pause in typing and keeps it on this
// PC for 30 days. The server work belongs to the auth controller and the
// auth repository; the page holds the form and shows what came back.
class SignUpScreen : public QWidget
{
    Q_OBJECT
public:
    using Navigate = std::function<void(const QString &location, const QVariant &extra)>;

    // Two columns from 900 px of window width, the card frame from 600 px,
    // the compact frame below.
    enum class Arrangement { twoColumn, card, compact };
    static Arrangement arrangementFor(int windowWidth);

    // How long typing must pause before a referral code is looked up.
    static constexpr std::chrono::milliseconds referralLookUpDelay{500};

    SignUpScreen(ProviderContainer &container, Navigate navigate, std::optional<QString> referralParameter = {},
                 QWidget *parent = nullptr);
    ~SignUpScreen() override;

    Arrangement arrangement() const { return m_arrangement; }
    bool isBusy() const { return m_busy; }
    bool isGoogleAvailable() const { return m_googleAvailable; }
    std::optional<QString> bannerText() const { return m_banner; }
    std::optional<QString> referrerName() const { return m_referrerName; }
    std::optional<QString> referralError() const { return m_errors.referral; }
    bool isReferralLookUpRunning() const { return m_lookUpRunning; }
    bool isReferralLookUpPending() const;
    bool acceptedTerms() const { return m_terms; }
    bool acceptedPrivacy() const { return m_privacy; }
    // The error shown under each main input (none when it has none).
    std::optional<QString> storeNameError() const { return m_errors.storeName; }
    std::optional<QString> ownerNameError() const { return m_errors.ownerName; }
    std::optional<QString> phoneError() const { return m_errors.phone; }
    std::optional<QString> emailError() const { return m_errors.email; }
    std::optional<QString> passwordError() const { return m_errors.password; }
    std::optional<QString> confirmError() const { return m_errors.confirm; }
    std::optional<QString> consentError() const { return m_errors.consent; }

    AppTextField *storeField() const { return m_store; }
    AppTextField *ownerField() const { return m_owner; }
    AppTextField *phoneField() const { return m_phone; }
    AppTextField *emailField() const { return m_email; }
    PasswordField *passwordField() const { return m_password; }
    PasswordField *confirmField() const { return m_confirm; }
    AppTextField *referralField() const { return m_referral; }
    ConsentCheckboxes *consentBoxes() const { return m_consent; }
    PrimaryButton *submitButton() const { return m_submit; }
    GoogleSignInButton *googleButton() const { return m_google; }

    bool isFormComplete() const;

    // The submit button and Enter in the referral input.
    void submitSignUp();
    // A Google (or Apple) identity the person wants to sign up with.
    void startOAuthSignUp(const QString &provider, const QString &idToken,
                          const std::optional<QString> &appleName = std::nullopt);
    // A failure of the Google button before any id token existed.
    void showGoogleFailure(const std::exception_ptr &failure);

private:
    friend struct SignUpScreenSteps;

    struct Errors
    {
        std::optional<QString> storeName, ownerName, phone, email, password, confirm, consent, referral;
    };
    struct Typed
    {
        QString storeName, ownerName, phone, email, password, confirm, referral;
    };

    QSize layoutSize() const;
    void checkArrangement();
    void rebuild();
    QWidget *buildForm();
    QWidget *buildReferralBlock(QWidget *parent);
    QWidget *buildTwoColumns(QWidget *form);
    Typed typed() const;
    void refresh();
    void refreshSubmit();
    void refreshReferral();
    void setBusy(bool busy);
    void goToSignIn();
    void setGoogleAvailable(bool available);

    void loadReferralCode();
    void referralEdited(const QString &text);
    void clearReferral();
    void lookUpReferrer(const QString &code);

    ProviderContainer &m_container;
    Navigate m_navigate;
    std::optional<QString> m_referralParameter;
    std::shared_ptr<ReferralCodeStore> m_referralStore;
    ClockTimer *m_referralTimer;
    QString m_pendingReferral;
    int m_lookUpGeneration = 0;

    bool m_busy = false;
    bool m_googleAvailable = false;
    bool m_terms = false;
    bool m_privacy = false;
    bool m_settingReferral = false;
    bool m_loaded = false;
    Errors m_errors;
    std::optional<QString> m_banner;
    std::optional<QString> m_offerSignIn;
    std::optional<QString> m_referrerName;
    bool m_lookUpRunning = false;

    Arrangement m_arrangement = Arrangement::card;
    QVBoxLayout *m_root = nullptr;
    QWidget *m_frame = nullptr;
    AppTextField *m_store = nullptr;
    AppTextField *m_owner = nullptr;
    AppTextField *m_phone = nullptr;
    AppTextField *m_email = nullptr;
    PasswordField *m_password = nullptr;
    PasswordField *m_confirm = nullptr;
    AppTextField *m_referral = nullptr;
    QWidget *m_referralBusy = nullptr;
    QWidget *m_referrerRow = nullptr;
    QLabel *m_referrerLabel = nullptr;
    ConsentCheckboxes *m_consent = nullptr;
    QWidget *m_bannerHolder = nullptr;
    PrimaryButton *m_submit = nullptr;
    QWidget *m_ring = nullptr;
    SubmitHint *m_hint = nullptr;
    QWidget *m_social = nullptr;
    QWidget *m_socialDivider = nullptr;
    GoogleSignInButton *m_google = nullptr;
    LinkButton *m_signIn = nullptr;
};

}  // namespace quoven
