#pragma once

#include "core/state/Providers.h"

#include <optional>

namespace quoven {

namespace detail {
template<class T>
QCoro::Task<std::optional<T>> awaitProviderDataOf(std::weak_ptr<bool> containerAlive, ProviderContainer *container,
                                                  std::function<ElementBase *()> ensure)
{
    try {
        for (;;) {
            if (containerAlive.expired())
                co_return std::nullopt;
            auto *element = static_cast<AsyncElementBase<T> *>(ensure());
            KeepAliveLink hold = container->keepAlive(element);
            const AsyncValue<T> &value = element->value();
            // A load under way that has not failed yet is waited for; a retry
            // after a failure is not: the caller asked for data, not a wait.
            if (value.isLoading && !value.error) {
                auto settling = element->settled();
                const bool stillThere = co_await settling;
                if (!stillThere)
                    co_return std::nullopt;  // disposed while waiting
                continue;  // re-read: a newer load may have started meanwhile
            }
            if (value.value && !value.error)
                co_return *value.value;
            // Failed, or a failed reload still showing an older value: the
            // caller must be able to tell this from an empty list.
            co_return std::nullopt;
        }
    } catch (...) {
        // Disposal while waiting, or anything else: this reader never fails.
        co_return std::nullopt;
    }
}
}  // namespace detail

// The provider's value once a load under way has settled, or none when the
// last load failed (also when an older value is still shown beside that
// failure). Never throws. Starts no load beyond the one reading starts.
template<class T>
QCoro::Task<std::optional<T>> awaitProviderData(ProviderContainer &container, const AsyncProvider<T> &provider)
{
    ProviderContainer *c = &container;
    const AsyncProvider<T> *p = &provider;
    return detail::awaitProviderDataOf<T>(container.aliveToken(), c, [c, p] { return c->ensure(*p); });
}

template<class F>
QCoro::Task<std::optional<typename F::DataType>> awaitProviderData(ProviderContainer &container, FamilyMember<F> member)
{
    ProviderContainer *c = &container;
    return detail::awaitProviderDataOf<typename F::DataType>(container.aliveToken(), c,
                                                             [c, member] { return c->ensure(member); });
}

}  // namespace quoven
