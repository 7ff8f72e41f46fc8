#pragma once

#include "auth/SignUpRecords.h"

#include <QCoro/QCoroTask>
#include <QMetaType>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace quoven {

class AccentButton;
class AppCheckbox;
class AppDialog;
class AppTextField;
class ConsentCheckboxes;
class DialogRoute;
class ProviderContainer;
class SecondaryButton;
class SubmitHint;

// How the finish dialog ended when it did not simply close: the account was
// made, or the page should show `message` (with a sign-in link when
// `offerSignIn`).
struct FinishSignUpResult
{
    bool success = false;
    std::optional<QString> message;
    bool offerSignIn = false;
    bool operator==(const FinishSignUpResult &) const = default;
};

// What the sign-up page hands the finish dialog besides the start answer.
struct FinishSignUpSeed
{
    OAuthStartResult start;
    QString providerName;  // "Google" or "Apple"
    QString storeName;
    QString ownerName;
    QString phone;
    QString referralCode;  // normalised, "" when none
    bool acceptedTerms = false;
    bool acceptedPrivacy = false;
    std::optional<QString> appleName;
};

// The last step of a sign-up with a Google (or Apple) identity: the store's
// details, redeemed with the server's one-time ticket. The account made this
// way has no password yet.
class FinishSignUpScreen final : public QWidget
{
    Q_OBJECT
public:
    FinishSignUpScreen(ProviderContainer &container, DialogRoute &route, FinishSignUpSeed seed,
                       QWidget *parent = nullptr);
    ~FinishSignUpScreen() override;

    static AppDialog *build(ProviderContainer &container, DialogRoute &route, FinishSignUpSeed seed);

    bool isBusy() const { return m_busy; }
    std::optional<QString> generalError() const { return m_generalError; }
    std::optional<QString> submitHint() const;

    AppTextField *storeField() const { return m_store; }
    AppTextField *ownerField() const { return m_owner; }
    AppTextField *phoneField() const { return m_phone; }
    AppTextField *referralField() const { return m_referral; }
    AppTextField *realEmailField() const { return m_realEmail; }
    AppCheckbox *hiddenEmailBox() const { return m_keepHidden; }
    ConsentCheckboxes *consentBoxes() const { return m_consent; }
    AccentButton *submitButton() const { return m_submit; }
    SecondaryButton *cancelButton() const { return m_cancel; }

    void submitFinishSignUp();

private:
    friend struct FinishSignUpSteps;

    struct Errors
    {
        std::optional<QString> storeName, ownerName, phone, realEmail, hiddenEmail, referral, consent;
    };

    void setBusy(bool busy);
    void refresh();
    void closeWith(const FinishSignUpResult &result);

    ProviderContainer &m_container;
    QPointer<DialogRoute> m_route;
    FinishSignUpSeed m_seed;
    bool m_terms = false;
    bool m_privacy = false;
    bool m_keepHiddenEmail = false;
    bool m_busy = false;
    Errors m_errors;
    std::optional<QString> m_generalError;

    AppTextField *m_store = nullptr;
    AppTextField *m_owner = nullptr;
    AppTextField *m_phone = nullptr;
    AppTextField *m_referral = nullptr;
    AppTextField *m_realEmail = nullptr;
    AppCheckbox *m_keepHidden = nullptr;
    QWidget *m_hiddenError = nullptr;
    ConsentCheckboxes *m_consent = nullptr;
    QWidget *m_generalHolder = nullptr;
    SubmitHint *m_hint = nullptr;
    SecondaryButton *m_cancel = nullptr;
    AccentButton *m_submit = nullptr;
};

// Completes with the dialog's result; none when it was cancelled.
QCoro::Task<std::optional<FinishSignUpResult>> showFinishSignUpScreen(QWidget *context, ProviderContainer &container,
                                                                      FinishSignUpSeed seed);
DialogRoute *openFinishSignUpScreen(QWidget *context, ProviderContainer &container, FinishSignUpSeed seed);

}  // namespace quoven

Q_DECLARE_METATYPE(quoven::FinishSignUpResult)
