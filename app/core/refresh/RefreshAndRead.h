#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace quoven {

// After a save: reloads the list the save changed and answers its data, or
// none. Only a list that holds data without an error is reloaded; one still
// loading, or failed, answers what it holds now. A failure of the reload
// (thrown at once or later) is ignored.
template<class T>
QCoro::Task<std::optional<T>> refreshAndRead(std::function<QCoro::Task<>()> refresh,
                                             std::function<AsyncValue<T>()> read)
{
    AsyncValue<T> state = read();
    if (state.hasFreshData()) {
        try {
            co_await refresh();
        } catch (...) {
        }
        state = read();
    }
    co_return state.value;
}

namespace detail {
template<class P>
QCoro::Task<> reloadOnce(std::weak_ptr<bool> alive, ProviderContainer *container, const P *provider)
{
    if (alive.expired())
        co_return;
    container->invalidate(*provider);
    co_await futureOf(*container, *provider);
}

// A provider is a namespace-scope object and is referred to; a family member
// is a small value made at the call site and is copied.
template<class P>
std::shared_ptr<const P> holdProvider(const P &provider)
{
    if constexpr (std::is_copy_constructible_v<P>)
        return std::make_shared<const P>(provider);
    else
        return std::shared_ptr<const P>(&provider, [](const P *) {});
}
template<class T, class P>
QCoro::Task<std::optional<T>> reloadAndReadOf(std::weak_ptr<bool> alive, ProviderContainer *container,
                                              std::shared_ptr<const P> provider)
{
    if (alive.expired())
        co_return std::nullopt;
    const AsyncValue<T> now = container->read(*provider);
    // A first load still under way is fresh already: it is waited for.
    if (!now.isLoading || now.error)
        container->invalidate(*provider);
    try {
        co_return co_await futureOf(*container, *provider);
    } catch (...) {
        co_return std::nullopt;
    }
}
}  // namespace detail

// Before a form opens on what a provider holds: loads it anew, whatever it
// holds (data, or a failure, which is tried again), waits for that load and
// answers its data, or none when it fails too. Never throws.
template<class P>
QCoro::Task<std::optional<typename P::DataType>> reloadAndRead(ProviderContainer &container, const P &provider)
{
    return detail::reloadAndReadOf<typename P::DataType, P>(container.aliveToken(), &container,
                                                            detail::holdProvider(provider));
}

// The same for an async provider (or family member) of the container: the
// reload invalidates it and waits for the new load to settle.
template<class P>
QCoro::Task<std::optional<typename P::DataType>> refreshAndRead(ProviderContainer &container, const P &provider)
{
    using T = typename P::DataType;
    ProviderContainer *c = &container;
    const std::weak_ptr<bool> alive = container.aliveToken();
    const auto held = detail::holdProvider(provider);
    return refreshAndRead<T>([c, alive, held] { return detail::reloadOnce(alive, c, held.get()); },
                             [c, alive, held]() -> AsyncValue<T> {
                                 if (alive.expired())
                                     return AsyncValue<T>{std::nullopt, nullptr, false};
                                 return c->read(*held);
                             });
}

}  // namespace quoven
