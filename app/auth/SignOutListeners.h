#pragma once

#include "core/state/Providers.h"

#include <functional>
#include <memory>
#include <vector>

namespace quoven {

// What each subsystem drops at sign-out, in a fixed order. Each entry
// invalidates one piece of session state so it is rebuilt empty on next use.
// Subsystems add their entry when they are set up; the list is not changed
// while it runs.
using SignOutListener = std::function<void(ProviderContainer &)>;

struct SignOutListenerList
{
    std::vector<SignOutListener> listeners;
};

extern const Provider<std::shared_ptr<SignOutListenerList>> signOutListenersProvider;

void notifySignOutListeners(ProviderContainer &container);

// The session's links to services that other subsystems provide: stopping
// push and naming the crash reports' user. By default the push reset goes to
// the app's push service and the crash user to the registered crash
// reporting service; tests replace them to watch the teardown.
struct SessionServiceHooks
{
    std::function<void(ProviderContainer &)> resetPushService;
    std::function<void(ProviderContainer &, const QString &userId)> attachCrashReportUser;
};

extern const Provider<std::shared_ptr<SessionServiceHooks>> sessionServiceHooksProvider;

}  // namespace quoven
