/*
 * Connects the app's long-running services to the container and the router once the root is up.
 * Two watches tied to the owner pass on sign-in changes, while the system status and both
 * notification services start as coroutines that nobody waits for. Callbacks that may outlast the
 * container or router check both before using them.
 */
#include "shell/root/RootServices.h"

#include "core/errors/ErrorTypeName.h"
#include "core/refresh/DetachedTask.h"
#include "shell/root/AppRoot.h"
#include "desktop/DeskRegistration.h"
#include "desktop/LocalNotifier.h"
#include "desktop/PushNotificationService.h"
#include "shell/root/RootLog.h"
#include "support/SystemStatusHolder.h"
#include "ui/router/AppRouter.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"

#include <QPointer>

namespace quoven {

namespace {

QCoro::Task<> initializeNotifier(std::shared_ptr<LocalNotifier> notifier)
{
    // Nobody awaits this task, so a failure is logged here or it would go unnoticed. The shared
    // pointer parameter keeps the notifier alive across the suspension.
    try {
        co_await notifier->initialize();
    } catch (const std::exception &error) {
        qCWarning(lcRoot).noquote() << "[notif] init lỗi: " + errorTypeName(error) + QStringLiteral(" ") +
                                           QString::fromUtf8(error.what());
    } catch (...) {
        qCWarning(lcRoot).noquote() << "[notif] init lỗi: unknown";
    }
}

QCoro::Task<> initializePush(std::shared_ptr<PushNotificationService> push)
{
    try {
        co_await push->initialize();
    } catch (const std::exception &error) {
        qCWarning(lcRoot).noquote() << "[fcm] init lỗi: " + errorTypeName(error) + QStringLiteral(" ") +
                                           QString::fromUtf8(error.what());
    } catch (...) {
        qCWarning(lcRoot).noquote() << "[fcm] init lỗi: unknown";
    }
}

}  // namespace

void startRootServices(ProviderContainer &container, AppRouter &router, QObject *owner)
{
    ProviderContainer *c = &container;
    SystemStatusNotifier *status = &container.notifier(systemStatusProvider);
    watch(owner, container, authStatusProvider,
          [status](AuthStatus s) { status->setSystemStatusSignedIn(s == AuthStatus::authenticated); });

    // A weak token does not prolong the container's life; once it has expired, the raw pointer c
    // must not be used.
    const std::weak_ptr<bool> alive = container.aliveToken();
    runDetached(
        [c, alive]() -> QCoro::Task<> {
            if (!alive.expired())
                co_await c->notifier(systemStatusProvider).startSystemStatus();
        },
        QStringLiteral("[thong-bao-he-thong] khởi động"));

    QPointer<AppRouter> guard(&router);
    auto openRoute = [c, alive, guard](const QString &route) {
        if (!alive.expired() && guard)
            openRouteFromNotification(*c, *guard, route);
    };
    const std::shared_ptr<LocalNotifier> notifier = container.read(localNotifierProvider);
    const std::shared_ptr<PushNotificationService> push = container.read(pushNotificationServiceProvider);
    // Both handlers are set before the services are initialised, so a tap or message reported
    // during initialisation already finds its route handler.
    notifier->tapHandler = openRoute;
    push->openHandler = openRoute;

    // QCoro tasks start running at once and go on after these locals are gone, so neither start-up
    // holds up the other or the caller.
    [[maybe_unused]] auto notifierInit = initializeNotifier(notifier);
    [[maybe_unused]] auto pushInit = initializePush(push);

    watch(owner, container, signedInUserProvider, [c](const SessionState &session) {
        // A signed-out session has no user and therefore registers nothing.
        if (session.user)
            registerDeskDeviceQuietly(*c);
    });
}

}  // namespace quoven
