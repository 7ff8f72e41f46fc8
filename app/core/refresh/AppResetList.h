#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <initializer_list>

namespace quoven {

// The app-wide reset list: every data-list provider that an app-wide reload
// invalidates. Each subsystem adds its own lists where it declares them:
//
//     const AppResetListEntry ordersLists{&ordersListProvider, &orderDetailProvider};
//
// A keyed family counts once: invalidating it drops all of its members.
// Registering a provider twice keeps its first place. The list is not walked
// at sign-out.
class AppResetListEntry
{
public:
    AppResetListEntry(std::initializer_list<const ProviderBase *> providers);
};

void registerDataLists(std::initializer_list<const ProviderBase *> providers);
const QList<const ProviderBase *> &appResetList();

// Invalidates every provider of the reset list in order (each watched list
// loads again), then marks the app-wide reload as done now.
void invalidateAllDataProviders(ProviderContainer &container);

// invalidateAllDataProviders, then awaits the refreshers of the pages on
// screen. Fails when a refresher failed.
QCoro::Task<> refreshAllProviders(ProviderContainer &container);

}  // namespace quoven
