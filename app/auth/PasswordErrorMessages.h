#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace quoven {

class AppLocalizations;

// The sentences of the password forms, for any failure.

// The change form: its own codes, then the re-authentication table, then
// passwordFormErrorMessage with "Something went wrong".
QString passwordChangeErrorMessage(const std::exception_ptr &failure, const AppLocalizations &texts);
// The change and reset forms: the password rule codes, then the service's
// own text, then the fallback (a connection error sentence without one).
QString passwordFormErrorMessage(const std::exception_ptr &failure, const AppLocalizations &texts,
                                 const std::optional<QString> &fallback = std::nullopt);
// A failed Google verification for re-authentication.
QString googleErrorMessage(const std::exception_ptr &failure, const AppLocalizations &texts);

// "Something went wrong" in the active language.
QString somethingWentWrongText(const AppLocalizations &texts);

// The client's checks of a new password and its confirmation, in the
// forms' order: required, length, byte limit, match. None when it passes.
std::optional<QString> newPasswordProblem(const QString &newPassword, const QString &confirm,
                                          const AppLocalizations &texts);
QString passwordRequiredText(const AppLocalizations &texts);

}  // namespace quoven
