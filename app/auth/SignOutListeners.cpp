/*
 * Supplies the clean-up list that runs at sign-out and the default links to the push and crash
 * reporting services. Both objects are created once and kept alive, so entries or replacements put
 * in by other code stay in effect. notifySignOutListeners walks the list in the order of
 * registration, beginning with the two entries added here.
 */
#include "auth/SignOutListeners.h"

#include "auth/DashboardFlags.h"
#include "auth/ReauthProof.h"
#include "core/session/AuthLog.h"
#include "core/platform/CrashReportingService.h"
#include "core/platform/PlatformServices.h"
#include "desktop/PushNotificationService.h"
#include "core/session/ServiceProviders.h"

namespace quoven {

namespace {

// Detached: the crash service's answer does not matter to the session.
QCoro::Task<> setCrashUser(CrashReportingService *service, QString userId)
{
    // Nobody awaits this task, so an exception would go unnoticed; it is caught and logged here.
    // The id is a by-value parameter because the caller's string may be gone once the task
    // suspends.
    try {
        co_await service->setUser(std::move(userId));
    } catch (const std::exception &error) {
        qCWarning(lcAuth).noquote() << "[auth] không gắn được người dùng vào báo lỗi:" << error.what();
    } catch (...) {
        qCWarning(lcAuth).noquote() << "[auth] không gắn được người dùng vào báo lỗi";
    }
}

}  // namespace

const Provider<std::shared_ptr<SignOutListenerList>> signOutListenersProvider(
    "signOutListeners",
    [](Ref &) {
        auto list = std::make_shared<SignOutListenerList>();
        // A proof of identity belongs to the person who gave it.
        list->listeners.push_back([](ProviderContainer &container) {
            // Both holders are emptied, so the next person to sign in cannot use a proof left by
            // the previous one.
            container.notifier(changePasswordProofProvider).clearReauthProof();
            container.notifier(storeDeletionProofProvider).clearReauthProof();
        });
        // The next session's first dashboard plays its entrance again.
        list->listeners.push_back([](ProviderContainer &container) {
            container.notifier(dashboardSeenProvider).set(false);
        });
        return list;
    },
    ProviderLifetime::keepAlive);

const Provider<std::shared_ptr<SessionServiceHooks>> sessionServiceHooksProvider(
    "sessionServiceHooks",
    [](Ref &) {
        auto hooks = std::make_shared<SessionServiceHooks>();
        hooks->resetPushService = [](ProviderContainer &container) {
            container.read(pushNotificationServiceProvider)->resetPushService();
        };
        hooks->attachCrashReportUser = [](ProviderContainer &container, const QString &userId) {
            PlatformServices *services = container.read(platformServicesProvider);
            // Without registered platform services the user is simply not attached. The task is
            // started and dropped, so sign-in does not wait for it; the service must outlive the
            // call.
            if (services)
                setCrashUser(&services->crashReporting(), userId);
        };
        return hooks;
    },
    ProviderLifetime::keepAlive);

void notifySignOutListeners(ProviderContainer &container)
{
    // A copy: a listener that registers another must not change this run.
    const std::vector<SignOutListener> listeners = container.read(signOutListenersProvider)->listeners;
    // Nothing is caught here: a listener that throws keeps the later ones from running.
    for (const SignOutListener &listener : listeners)
        listener(container);
}

}  // namespace quoven
