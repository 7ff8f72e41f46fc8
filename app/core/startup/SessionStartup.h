#pragma once

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

namespace quoven {

class AuthController;
class ProviderContainer;

// The start-up unlock question, then the session restore. True when a
// session was restored, false when it was refused or failed, none for an
// unlock answer it does not know.
QCoro::Task<std::optional<bool>> unlockThenRestoreSession(std::shared_ptr<AuthController> controller,
                                                          ProviderContainer &container);

// The same, left to run on its own: failures are logged, never raised.
void startSessionRestore(std::shared_ptr<AuthController> controller, ProviderContainer &container);

}  // namespace quoven
