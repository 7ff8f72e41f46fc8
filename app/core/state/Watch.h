#pragma once

#include "core/state/Providers.h"

#include <QObject>
#include <QPointer>

namespace quoven {

namespace detail {
// Owns one subscription and dies with its parent, which ends the subscription.
class SubscriptionHolder final : public QObject
{
public:
    explicit SubscriptionHolder(QObject *parent)
        : QObject(parent)
    {
    }
    Subscription subscription;
};
}  // namespace detail

// Calls `callback` now and on every change of `provider`, until `owner` (a
// screen or control) is destroyed.
template<class P, class F>
void watch(QObject *owner, ProviderContainer &container, const P &provider, F &&callback)
{
    auto *holder = new detail::SubscriptionHolder(owner);
    QPointer<QObject> guard(owner);
    holder->subscription = container.listen(
        provider,
        [guard, cb = std::forward<F>(callback)](const typename P::Value &value) mutable {
            if (guard)
                cb(value);
        },
        true);
}

// Like watch, without the immediate first call.
template<class P, class F>
void listenWhileAlive(QObject *owner, ProviderContainer &container, const P &provider, F &&callback)
{
    auto *holder = new detail::SubscriptionHolder(owner);
    QPointer<QObject> guard(owner);
    holder->subscription = container.listen(
        provider,
        [guard, cb = std::forward<F>(callback)](const typename P::Value &value) mutable {
            if (guard)
                cb(value);
        },
        false);
}

}  // namespace quoven
