/*
 * Asks the unlock question at start-up and, by its answer, restores the session, refuses it or
 * clears it locally. startSessionRestore runs this detached and turns the outcome or an exception
 * into a log line. The container may be destroyed during an await, so a weak alive token is
 * checked before its status is set.
 */
#include "core/startup/SessionStartup.h"

#include "auth/AuthController.h"
#include "core/errors/ErrorTypeName.h"
#include "core/session/SessionHolder.h"
#include "core/startup/StartupLog.h"

namespace quoven {

QCoro::Task<std::optional<bool>> unlockThenRestoreSession(std::shared_ptr<AuthController> controller,
                                                          ProviderContainer &container)
{
    const std::weak_ptr<bool> alive = container.aliveToken();
    ProviderContainer *c = &container;
    const MoKhoa answer = co_await controller->checkAppUnlock();
    if (alive.expired())
        co_return std::nullopt;
    switch (answer) {
    case MoKhoa::khongCanHoi:
    case MoKhoa::daMo:
        co_return co_await controller->restoreSession();
    case MoKhoa::tuChoi:
        c->notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        co_return false;
    case MoKhoa::boPhien:
        // The session is cleared before the status changes, so listeners to the status do not find
        // the old session.
        co_await controller->clearLocalSession();
        if (!alive.expired())
            c->notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        co_return false;
    }
    co_return std::nullopt;
}

namespace {

QCoro::Task<> runDetached(std::shared_ptr<AuthController> controller, ProviderContainer *container)
{
    try {
        const std::optional<bool> restored = co_await unlockThenRestoreSession(std::move(controller), *container);
        qCInfo(lcStartup).noquote() << "[startup] khôi phục phiên:"
                                    << (restored ? (*restored ? "có" : "không") : "bỏ qua");
    } catch (const std::exception &error) {
        qCWarning(lcStartup).noquote() << "[startup] khôi phục phiên hỏng: " + errorTypeName(error);
    } catch (...) {
        qCWarning(lcStartup).noquote() << "[startup] khôi phục phiên hỏng";
    }
}

}  // namespace

void startSessionRestore(std::shared_ptr<AuthController> controller, ProviderContainer &container)
{
    // The returned task is dropped: a QCoro coroutine starts at once and goes on without it. The
    // controller lives in the coroutine frame.
    runDetached(std::move(controller), &container);
}

}  // namespace quoven
