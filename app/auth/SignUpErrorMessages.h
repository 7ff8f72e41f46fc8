#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace quoven {

class AppLocalizations;

// An address the server can mail a code to: with "@", not a reserved
// ".invalid" one (trimmed, any letter case).
bool needsEmailVerification(const QString &email);

// The e-mail code steps: the server's own sentence, else a connection error.
QString emailCodeErrorMessage(const std::exception_ptr &failure, const AppLocalizations &texts);

// The banner of a failed registration that no input owns.
QString registerErrorMessage(const std::exception_ptr &failure, const AppLocalizations &texts);

// Where a failed e-mail and password registration is shown on the page.
struct RegistrationFailureView
{
    std::optional<QString> consent;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> referral;
    std::optional<QString> banner;  // none: no banner
    bool focusReferral = false;     // the referral input takes the focus (and its referrer is dropped)

    bool operator==(const RegistrationFailureView &) const = default;
};
RegistrationFailureView registrationFailureView(const std::exception_ptr &failure, const AppLocalizations &texts);

// The sign-up page's banner when a Google (or Apple) sign-up could not start.
QString oauthSignUpErrorMessage(const std::exception_ptr &failure, const AppLocalizations &texts);

// What a failed finish of a Google (or Apple) sign-up does to its dialog:
// close it with a message for the page, or mark one of its inputs.
struct FinishSignUpFailureView
{
    bool close = false;
    QString closeMessage;
    bool offerSignIn = false;
    std::optional<QString> consent;
    std::optional<QString> ownerName;
    std::optional<QString> phone;
    std::optional<QString> realEmail;
    std::optional<QString> referral;
    std::optional<QString> general;

    bool operator==(const FinishSignUpFailureView &) const = default;
};
FinishSignUpFailureView finishSignUpFailureView(const std::exception_ptr &failure, const AppLocalizations &texts);

QString referralInvalidText(const AppLocalizations &texts);
QString networkErrorText(const AppLocalizations &texts);
QString registrationFailedText(const AppLocalizations &texts);

}  // namespace quoven
