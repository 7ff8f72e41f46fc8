#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

namespace quoven {

// What the auth controller lends to the HTTP client and the sockets, which
// are built before it: the forced sign-out after the server ended the
// session, and its busy flag (true while it signs out). The controller fills
// these in when it is created; until then the sign-out only logs and the
// busy flag reads false.
struct AuthControllerHooks
{
    std::function<QCoro::Task<>()> signOutForServerReason;
    std::function<bool()> isSigningOut;
};

extern const Provider<std::shared_ptr<AuthControllerHooks>> authControllerHooksProvider;

// Runs the controller's forced sign-out. Never fails: a failure is logged.
QCoro::Task<> signOutForServerReason(ProviderContainer &container);
bool isAuthControllerSigningOut(ProviderContainer &container);

}  // namespace quoven
