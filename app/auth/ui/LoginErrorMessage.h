#pragma once

#include <QString>
#include <exception>

namespace quoven {

class AppLocalizations;

// The sign-in page's own sentences for a failed password sign-in: the
// server's code first (locked, too fast, throttled), then the status, then a
// missing answer, then the general sentence.
QString loginErrorMessage(const std::exception_ptr &failure, const AppLocalizations &texts);

// The same for a Google (or Apple) sign-in: the identity codes first, then
// loginErrorMessage.
QString socialLoginErrorMessage(const std::exception_ptr &failure, const AppLocalizations &texts);

// The texts the page compares its error line with to add the support
// contacts or the sign-up link.
QString accountLockedMessage(const AppLocalizations &texts);
QString wrongCredentialsMessage(const AppLocalizations &texts);
// The line of a sign-in that never reached the server.
QString loginNetworkErrorMessage(const AppLocalizations &texts);
bool isUnlinkedIdentityMessage(const QString &text, const AppLocalizations &texts);

}  // namespace quoven
