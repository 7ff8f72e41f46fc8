/*
 * Lets code built before the auth controller reach it through a shared struct of callbacks. Both
 * functions read the struct at call time, so they pick up callbacks that were filled in later.
 */
#include "core/session/AuthControllerHooks.h"

#include "core/session/AuthLog.h"
#include "core/errors/ErrorTypeName.h"

namespace quoven {

const Provider<std::shared_ptr<AuthControllerHooks>> authControllerHooksProvider(
    "authControllerHooks", [](Ref &) { return std::make_shared<AuthControllerHooks>(); },
    ProviderLifetime::keepAlive);

QCoro::Task<> signOutForServerReason(ProviderContainer &container)
{
    const std::shared_ptr<AuthControllerHooks> hooks = container.read(authControllerHooksProvider);
    if (!hooks->signOutForServerReason) {
        qCWarning(lcAuth).noquote() << "[auth] phiên bị máy chủ kết thúc nhưng chưa có bộ điều khiển đăng nhập";
        co_return;
    }
    // The try covers both the call and the await. `hooks` is a local of the coroutine and keeps
    // the callbacks alive until the sign-out ends.
    try {
        co_await hooks->signOutForServerReason();
    } catch (const std::exception &error) {
        // Only the error's type is logged, as its message might name an account.
        qCWarning(lcAuth).noquote() << "[auth] đăng xuất bắt buộc hỏng: " + errorTypeName(error);
    } catch (...) {
        qCWarning(lcAuth).noquote() << "[auth] đăng xuất bắt buộc hỏng: unknown";
    }
}

bool isAuthControllerSigningOut(ProviderContainer &container)
{
    const std::shared_ptr<AuthControllerHooks> hooks = container.read(authControllerHooksProvider);
    return hooks->isSigningOut && hooks->isSigningOut();
}

}  // namespace quoven
