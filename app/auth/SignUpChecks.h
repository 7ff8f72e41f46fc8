#pragma once

#include <QString>
#include <optional>

namespace quoven {

class AppLocalizations;

inline constexpr int signUpNameLimit = 255;
inline constexpr int signUpPhoneLimit = 32;
inline constexpr int signUpEmailLimit = 254;
// What the phone inputs let through as typed.
inline constexpr int signUpPhoneTypingCap = 16;

// The e-mail and password sign-up form as typed (nothing trimmed yet).
struct SignUpForm
{
    QString storeName;
    QString ownerName;
    QString phone;
    QString email;
    QString password;
    QString confirmPassword;
    bool acceptedTerms = false;
    bool acceptedPrivacy = false;
};

// One message (or none) per input of the form, found all at once.
struct SignUpFieldErrors
{
    std::optional<QString> storeName;
    std::optional<QString> ownerName;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> password;
    std::optional<QString> confirmPassword;
    std::optional<QString> consent;

    bool any() const
    {
        return storeName || ownerName || phone || email || password || confirmPassword || consent;
    }
    bool operator==(const SignUpFieldErrors &) const = default;
};

SignUpFieldErrors checkSignUpForm(const SignUpForm &form, const AppLocalizations &texts);
// Everything required is filled in and both consents are ticked: the submit
// button may be pressed.
bool isSignUpFormComplete(const SignUpForm &form);

// The finish dialog of a Google (or Apple) sign-up.
struct FinishSignUpForm
{
    QString storeName;
    QString ownerName;
    QString phone;
    QString realEmail;
    bool privateEmail = false;  // the identity hides the person's address
    bool keepHiddenEmail = false;
    bool acceptedTerms = false;
    bool acceptedPrivacy = false;
};

struct FinishSignUpErrors
{
    std::optional<QString> storeName;
    std::optional<QString> ownerName;
    std::optional<QString> phone;
    std::optional<QString> realEmail;
    std::optional<QString> hiddenEmail;
    std::optional<QString> consent;

    bool any() const { return storeName || ownerName || phone || realEmail || hiddenEmail || consent; }
    bool operator==(const FinishSignUpErrors &) const = default;
};

FinishSignUpErrors checkFinishSignUpForm(const FinishSignUpForm &form, const AppLocalizations &texts);
// Why "Open my store" cannot be pressed yet; none when it can.
std::optional<QString> finishSignUpHint(const FinishSignUpForm &form, const AppLocalizations &texts);

// The sentences both sign-up forms share.
QString fieldRequiredText(const AppLocalizations &texts);
QString phoneRequiredText(const AppLocalizations &texts);
QString consentRequiredText(const AppLocalizations &texts);
QString signUpIncompleteHint(const AppLocalizations &texts);
QString hiddenEmailChoiceText(const AppLocalizations &texts);

}  // namespace quoven
