#pragma once

#include "core/state/Providers.h"

#include <memory>
#include <unordered_map>

namespace quoven {

// The store-scoped lists kept for the session: each entry is the
// subscription that keeps one provider (or family member) alive. Emptied only
// at sign-out.
class CacheRegistry
{
public:
    CacheRegistry() = default;
    CacheRegistry(const CacheRegistry &) = delete;
    CacheRegistry &operator=(const CacheRegistry &) = delete;

    bool contains(const ProviderId &id) const { return m_entries.find(id) != m_entries.end(); }
    std::size_t size() const { return m_entries.size(); }
    // Keeps the first subscription given for an id.
    void keep(const ProviderId &id, Subscription subscription);

    // Empties the map first, then closes every kept subscription, so a
    // disposal that reaches back into the registry finds it empty.
    void disposeKeptEntries();

private:
    struct IdHash
    {
        std::size_t operator()(const ProviderId &id) const { return qHash(id); }
    };
    std::unordered_map<ProviderId, Subscription, IdHash> m_entries;
};

extern const Provider<std::shared_ptr<CacheRegistry>> cacheRegistryProvider;

std::shared_ptr<CacheRegistry> cacheRegistryOf(ProviderContainer &container);

// The first call of every store-scoped list provider's build. Once a user is
// signed in, the list is registered in the cache registry (after the build,
// on the next turn of the event loop) and keeps its value for the session;
// a list built while nobody is signed in is not kept. A kept list that is
// invalidated while no page watches it only goes stale: it loads again when
// a page reads or watches it. Never fails.
void storeScopedKeepAlive(Ref &ref);

}  // namespace quoven
