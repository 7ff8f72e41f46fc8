#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QTimer>
#include <coroutine>
#include <memory>

namespace quoven {

namespace detail {
// Suspends until the build that made it is dropped (rebuild or disposal),
// then resumes on the next turn of the event loop, so the frame is freed
// instead of waiting for ever.
struct UntilBuildDropped
{
    Ref ref;
    bool await_ready() const noexcept { return !ref.mounted(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        ref.onDispose([handle] { QTimer::singleShot(0, [handle] { handle.resume(); }); });
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// The load of a store-scoped list while no store is chosen: it never
// completes, so the list stays loading and sends nothing.
template<class T>
QCoro::Task<T> staysLoading(Ref ref)
{
    // A named awaiter and a throw in the body, not in await_resume: GCC 12
    // destroys an awaiter temporary twice when its await_resume throws.
    detail::UntilBuildDropped dropped{ref};
    co_await dropped;
    // The provider ignores a load its own rebuild overtook.
    throw ProviderDisposed();
}

}  // namespace quoven
