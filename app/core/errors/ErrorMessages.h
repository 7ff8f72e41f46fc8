#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

namespace quoven {

class AppLocalizations;

// The sentence tables behind friendlyError. Each answers a sentence in the
// table's language, or none when the code (or body) is not one of its own.
// Screens that know which failure they expect (password forms, the
// re-authentication dialogs) call a table directly.

std::optional<QString> imageErrorMessage(const std::optional<QString> &code, const AppLocalizations &texts);
std::optional<QString> passwordErrorMessage(const std::optional<QString> &code, const AppLocalizations &texts);
std::optional<QString> reauthErrorMessage(const std::optional<QString> &code, const AppLocalizations &texts);
std::optional<QString> biometricErrorMessage(const std::optional<QString> &code, const AppLocalizations &texts);

std::optional<QString> orderErrorMessage(const QJsonValue &body, const AppLocalizations &texts);
// "ORDERING_PAUSED", with the expected reopening time ("reopen_at") on the
// store's clock, when the body carries one.
std::optional<QString> orderingPausedMessage(const QJsonValue &body, const AppLocalizations &texts);

// The service-wide codes, else the server's own text, else none.
std::optional<QString> serviceErrorMessage(const QJsonValue &body, const AppLocalizations &texts);

}  // namespace quoven
