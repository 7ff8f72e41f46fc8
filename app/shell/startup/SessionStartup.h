#pragma once

#include <memory>

namespace quoven {

class AuthController;

// The controller's start-up sign-in (the unlock question, then the session
// restore), left to run on its own once the app root is shown: failures are
// logged, never raised.
void startSessionRestore(std::shared_ptr<AuthController> controller);

}  // namespace quoven
