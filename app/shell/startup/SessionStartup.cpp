/*
 * Runs the controller's start-up sign-in as a detached coroutine whose outcome goes to the
 * start-up log.
 */
#include "shell/startup/SessionStartup.h"

#include "auth/AuthController.h"
#include "core/errors/ErrorTypeName.h"
#include "shell/startup/StartupLog.h"

namespace quoven {

namespace {

// Takes the shared pointer by value, so the coroutine's frame keeps the controller alive across
// the co_await.
QCoro::Task<> runStartupSignInLogged(std::shared_ptr<AuthController> controller)
{
    try {
        const bool restored = co_await controller->runStartupSignIn();
        qCInfo(lcStartup).noquote() << "[startup] khôi phục phiên:" << (restored ? "có" : "không");
    } catch (const std::exception &error) {
        qCWarning(lcStartup).noquote() << "[startup] khôi phục phiên hỏng: " + errorTypeName(error);
    } catch (...) {
        qCWarning(lcStartup).noquote() << "[startup] khôi phục phiên hỏng";
    }
}

}  // namespace

void startSessionRestore(std::shared_ptr<AuthController> controller)
{
    // Dropping a QCoro task does not cancel it, so the coroutine runs on.
    [[maybe_unused]] auto task = runStartupSignInLogged(std::move(controller));
}

}  // namespace quoven
