#pragma once

#include <QString>
#include <optional>

namespace quoven {

class AppLocalizations;

// The sentence for a Google or Apple failure code that signing in and
// signing up share (provider not enabled, token invalid, no e-mail from
// Apple); none for any other code.
std::optional<QString> oauthProviderErrorText(const QString &code, const AppLocalizations &texts);

}  // namespace quoven
