#pragma once

#include "core/enums/StoreEnums.h"

#include <QString>
#include <exception>

namespace quoven {

class AppLocalizations;

// The server's error code first, then the status; no answer is `network`,
// anything that is not an HTTP failure `unknown`.
StoreDeleteFailure storeDeleteFailureOf(std::exception_ptr error);

// The sentence shown for a failure. `email` is the signed-in person's
// ("" when unknown); `waitSeconds` is the wait a cooldown names.
QString storeDeleteFailureMessage(StoreDeleteFailure failure, const AppLocalizations &texts, const QString &email,
                                  int waitSeconds = 0);

}  // namespace quoven
