/*
 * Takes a server message to its effects on this PC, and runs the start-up of the platform's push
 * channel once for all callers. presentIncomingMessage derives a tag and a route from the message
 * data and hands them to the outlets, which the provider wires to the system status notifier and
 * to LocalNotifier. One type-to-route table feeds both the route of a message and the list that
 * toast clicks are checked against, so a route added there is accepted on click too. initialize
 * shares a single run between its callers and starts another only after a failure.
 */
#include "desktop/PushNotificationService.h"

#include "core/platform/PlatformServices.h"
#include "core/refresh/DetachedTask.h"
#include "desktop/LocalNotifier.h"
#include "support/SystemStatusHolder.h"
#include "core/platform/PushService.h"
#include "desktop/DesktopLog.h"
#include "core/session/ServiceProviders.h"

namespace quoven {

namespace {

struct MessageRoute
{
    QStringList types;
    QString route;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation. The
// search takes the first entry holding the type, so a type belongs in one entry only.
const QList<MessageRoute> &messageRoutes()
{
    static const QList<MessageRoute> routes{
        {{QStringLiteral("LEAVE_REQUESTED"), QStringLiteral("LEAVE_DECISION")}, QStringLiteral("/hr/leave")},
        {{QStringLiteral("SUPPORT_REPLY")}, QStringLiteral("/support")},
        {{QStringLiteral("TICKET_CREATED"), QStringLiteral("TICKET_DECISION")}, QStringLiteral("/tickets")},
        {{QStringLiteral("TASK_DONE"), QStringLiteral("TASK_CANT_DO")}, QStringLiteral("/tasks")},
        {{QStringLiteral("ZNS_WALLET")}, QStringLiteral("/store-settings")},
        {{QStringLiteral("SHIFT_REJECTED")}, QStringLiteral("/hr/schedule")},
        {{QStringLiteral("NEW_ORDER"), QStringLiteral("OVERDUE_ORDER")}, QStringLiteral("/orders")},
        {{QStringLiteral("STAFF_CALL")}, QStringLiteral("/tables")},
        {{QStringLiteral("INVENTORY_LOW")}, QStringLiteral("/inventory")},
    };
    return routes;
}

}  // namespace

const Provider<std::shared_ptr<PushNotificationService>> pushNotificationServiceProvider(
    "pushNotificationService",
    [](Ref &ref) {
        ProviderContainer *c = &ref.container();
        // The outlets keep a plain pointer to the container and can be called after it is gone;
        // the token tells them so before they touch it.
        const std::weak_ptr<bool> alive = c->aliveToken();
        PushNotificationService::Outlets outlets;
        outlets.refreshSystemStatus = [c, alive] {
            runDetached(
                [c, alive]() -> QCoro::Task<> {
                    // Tested when the task runs, not when it is requested, because the container
                    // may go away in between.
                    if (!alive.expired())
                        co_await c->notifier(systemStatusProvider).refreshSystemStatus();
                },
                QStringLiteral("[thong-bao-he-thong] làm mới theo tin máy bàn"));
        };
        outlets.showToast = [c, alive](QString title, QString body, std::optional<QString> tag,
                                       std::optional<QString> route, QString type) {
            if (alive.expired())
                return;
            // Detached: showLocalNotification never fails to its caller.
            [[maybe_unused]] auto shown = c->read(localNotifierProvider)
                                              ->showLocalNotification(std::move(title), std::move(body), std::move(tag),
                                                                      std::move(route), std::move(type));
        };
        return std::make_shared<PushNotificationService>(&ref.read(platformServicesProvider)->push(),
                                                         std::move(outlets));
    },
    ProviderLifetime::keepAlive);

std::optional<QString> routeForType(const QString &type)
{
    for (const MessageRoute &entry : messageRoutes()) {
        if (entry.types.contains(type, Qt::CaseSensitive))
            return entry.route;
    }
    return std::nullopt;
}

std::optional<QString> routeForMessage(const PushNotificationService::MessageData &data)
{
    // A message without a type yields an empty string, which matches no table entry and so gives
    // no route.
    const QString type = data.value(QStringLiteral("type"));
    if (type == u"SUPPORT_REPLY" && data.value(QStringLiteral("support_scope")) == u"worker")
        return std::nullopt;
    return routeForType(type);
}

std::optional<QString> toastTagFor(const PushNotificationService::MessageData &data)
{
    const QString ref = data.value(QStringLiteral("ref_id"));
    if (ref.isEmpty())
        return std::nullopt;
    // A "NEW_ORDER" with ref_id "42" becomes "NEW_ORDER:42". The type is part of the tag so that
    // an "OVERDUE_ORDER" for the same record gets a tag of its own.
    return data.value(QStringLiteral("type")) + QLatin1Char(':') + ref;
}

const QStringList &notificationRoutes()
{
    static const QStringList routes = [] {
        QStringList all;
        for (const MessageRoute &entry : messageRoutes())
            all.append(entry.route);
        // Staff calls of the store socket open the tables as well.
        if (!all.contains(QStringLiteral("/tables")))
            all.append(QStringLiteral("/tables"));
        return all;
    }();
    return routes;
}

PushNotificationService::PushNotificationService(PushService *platform, Outlets outlets)
    : m_platform(platform)
    , m_outlets(std::move(outlets))
{
}

void PushNotificationService::presentIncomingMessage(const QString &title, const QString &body,
                                                     const MessageData &data)
{
    const QString type = data.value(QStringLiteral("type"));
    // Outlets may be left empty, and calling an empty std::function throws, hence the test before
    // each call. The notice still goes on to the toast below, without a route since the table has
    // none for it.
    if (type == u"SYSTEM_NOTICE" && m_outlets.refreshSystemStatus)
        m_outlets.refreshSystemStatus();
    if (m_outlets.showToast)
        m_outlets.showToast(title, body, toastTagFor(data), routeForMessage(data), type);
}

QCoro::Task<> PushNotificationService::initialize()
{
    const std::shared_ptr<PushNotificationService> self = shared_from_this();
    // A failed run is cleared here, by the next caller, and not by the run itself, so those
    // already waiting on it still receive its exception.
    if (self->m_initFailed) {
        self->m_initFailed = false;
        self->m_init.reset();
    }
    if (!self->m_init) {
        const std::weak_ptr<PushNotificationService> weak = self;
        // The run is stored in the service, so it holds only a weak link; a strong one could make
        // the service keep itself alive.
        self->m_init = SharedResult<bool>::start([weak] { return runInitialization(weak); });
    }
    // Waits on a copy, because a later call may reset m_init while this one is suspended.
    const SharedResult<bool> run = *self->m_init;
    co_await run;
}

QCoro::Task<bool> PushNotificationService::runInitialization(std::weak_ptr<PushNotificationService> weak)
{
    PushService *platform = nullptr;
    if (const auto self = weak.lock())
        platform = self->m_platform;
    // Ending with false counts as a finished run, not a failed one: later calls reuse it and
    // m_active stays false.
    if (!platform || !platform->isSupported()) {
        qCDebug(lcDesktop).noquote() << "[fcm] không có kênh đẩy trên máy này, tắt";
        co_return false;
    }
    try {
        co_await platform->initialize();
    } catch (...) {
        if (const auto self = weak.lock())
            self->m_initFailed = true;
        throw;
    }
    if (const auto self = weak.lock())
        self->m_active = true;
    co_return true;
}

void PushNotificationService::resetPushService()
{
    // m_init and m_active are left alone, so a finished start-up is not repeated after a reset.
    ++m_generation;
    m_counter = 0;
}

}  // namespace quoven
