/*
 * Keeps store-scoped lists alive by holding a subscription for each provider id. A list's build
 * calls storeScopedKeepAlive, which takes a temporary hold and queues a microtask; that microtask
 * moves the list into the registry if a user is signed in, then lets the hold go.
 */
#include "core/refresh/CacheRegistry.h"

#include "core/session/SessionHolder.h"

#include "core/refresh/RefreshLog.h"


namespace quoven {

void CacheRegistry::keep(const ProviderId &id, Subscription subscription)
{
    // For an id already present this changes nothing, and the newly given subscription ends with
    // the call.
    m_entries.try_emplace(id, std::move(subscription));
}

void CacheRegistry::disposeKeptEntries()
{
    auto kept = std::exchange(m_entries, {});
    kept.clear();
}

const Provider<std::shared_ptr<CacheRegistry>> cacheRegistryProvider(
    "cacheRegistry", [](Ref &) { return std::make_shared<CacheRegistry>(); }, ProviderLifetime::keepAlive);

std::shared_ptr<CacheRegistry> cacheRegistryOf(ProviderContainer &container)
{
    return container.read(cacheRegistryProvider);
}

void storeScopedKeepAlive(Ref &ref)
{
    try {
        ProviderContainer &container = ref.container();
        const ProviderId id = ref.self();
        if (cacheRegistryOf(container)->contains(id))
            return;
        // Holds the list while its first readers come and go, until the
        // registry has decided.
        auto hold = std::make_shared<KeepAliveLink>(ref.keepAlive());
        // The container may be gone when the microtask runs, so this token is tested before the
        // ref is used.
        const std::weak_ptr<bool> containerAlive = container.aliveToken();
        container.scheduleMicrotask([ref, hold, containerAlive, id]() mutable {
            if (containerAlive.expired())
                return;
            // Disposed or rebuilt since: that build has queued its own check.
            if (ref.mounted()) {
                ProviderContainer &c = ref.container();
                const auto registry = cacheRegistryOf(c);
                // Sign-in is tested when the microtask runs, not during the build, so a sign-out
                // in between leaves the list unkept.
                if (!registry->contains(id) && c.notifier(signedInUserProvider).isSignedIn())
                    registry->keep(id, c.keepSubscribed(ref.element()));
            }
            // Released only after keep, so a list being registered is never without a holder in
            // between.
            hold->release();
        });
    } catch (const std::exception &e) {
        // The list simply is not cached.
        qCDebug(lcRefresh).noquote() << "[refresh] không giữ được danh sách:" << e.what();
    }
}

}  // namespace quoven
