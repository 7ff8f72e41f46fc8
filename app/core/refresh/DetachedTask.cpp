#include "core/refresh/DetachedTask.h"

#include "core/errors/ErrorTypeName.h"

#include "core/refresh/RefreshLog.h"


namespace quoven {

namespace {

// The work object lives in this frame for as long as its task runs, so a
// coroutine lambda's captures stay valid.
QCoro::Task<> guarded(std::function<QCoro::Task<>()> work, QString what)
{
    try {
        co_await work();
    } catch (const std::exception &e) {
        qCWarning(lcRefresh).noquote() << "[refresh]" << what << "hỏng:" << errorTypeName(e) << e.what();
    } catch (...) {
        qCWarning(lcRefresh).noquote() << "[refresh]" << what << "hỏng: lỗi không rõ loại";
    }
}

}  // namespace

void runDetached(std::function<QCoro::Task<>()> work, QString what)
{
    if (!work)
        return;
    // The returned task is dropped on purpose; the coroutine runs on.
    [[maybe_unused]] auto task = guarded(std::move(work), std::move(what));
}

}  // namespace quoven
