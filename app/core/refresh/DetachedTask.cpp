#include "core/refresh/DetachedTask.h"

#include "core/errors/ErrorTypeName.h"

#include "core/refresh/RefreshLog.h"

#include <utility>


namespace quoven {

namespace {

UncaughtAsyncErrorHandler &uncaughtAsyncErrorHandlerSlot()
{
    static UncaughtAsyncErrorHandler handler;
    return handler;
}

void passUncaughtAsyncError(std::exception_ptr error, const QString &where)
{
    // A copy: the handler may replace itself while it runs.
    if (UncaughtAsyncErrorHandler handler = uncaughtAsyncErrorHandlerSlot())
        handler(std::move(error), where);
}

// The work object lives in this frame for as long as its task runs, so a
// coroutine lambda's captures stay valid.
QCoro::Task<> guarded(std::function<QCoro::Task<>()> work, QString what)
{
    try {
        co_await work();
    } catch (const std::exception &e) {
        qCWarning(lcRefresh).noquote() << "[refresh]" << what << "hỏng:" << errorTypeName(e) << e.what();
        passUncaughtAsyncError(std::current_exception(), what);
    } catch (...) {
        qCWarning(lcRefresh).noquote() << "[refresh]" << what << "hỏng: lỗi không rõ loại";
        passUncaughtAsyncError(std::current_exception(), what);
    }
}

}  // namespace

UncaughtAsyncErrorHandler setUncaughtAsyncErrorHandler(UncaughtAsyncErrorHandler handler)
{
    return std::exchange(uncaughtAsyncErrorHandlerSlot(), std::move(handler));
}

void runDetached(std::function<QCoro::Task<>()> work, QString what)
{
    if (!work)
        return;
    // The returned task is dropped on purpose; the coroutine runs on.
    [[maybe_unused]] auto task = guarded(std::move(work), std::move(what));
}

}  // namespace quoven
