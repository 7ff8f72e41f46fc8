/*
 * Turns a title, body, tag, route and type into a platform toast, and a click on that toast back
 * into a visible window and an opened route. showLocalNotification registers with the toaster on
 * first use, derives the id and the sound, and sends the route along as the payload. The click
 * returns through the handler set in initialize, which calls activate; there the route must be in
 * notificationRoutes() before tapHandler gets it. The toaster and the window are raw pointers, so
 * their owner has to outlive the notifier.
 */
#include "desktop/LocalNotifier.h"

#include "core/errors/ErrorTypeName.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/Toaster.h"
#include "core/platform/WindowManager.h"
#include "core/session/ServiceProviders.h"
#include "desktop/DesktopLog.h"
#include "desktop/PushNotificationService.h"
#include "desktop/DesktopShell.h"

namespace quoven {

const Provider<std::shared_ptr<LocalNotifier>> localNotifierProvider(
    "localNotifier",
    [](Ref &ref) {
        PlatformServices *services = ref.read(platformServicesProvider);
        return std::make_shared<LocalNotifier>(&services->toaster(), &services->windowManager());
    },
    ProviderLifetime::keepAlive);

void toggleWindowFromTray(WindowManager &window)
{
    if (window.isMinimized())
        window.restore();
    window.show();
    window.focus();
}

int toastIdFor(const std::optional<QString> &tag, const QString &title, const QString &body)
{
    // With a tag, the text has no say in the id: two toasts tagged "NEW_ORDER:42" share one id
    // even when their bodies differ.
    const QString key = tag ? *tag : title + QLatin1Char('\n') + body;
    // FNV-1a over the UTF-8 bytes: the same key gives the same id in every
    // run (qHash is seeded per process).
    quint32 hash = 2166136261u;
    for (const char byte : key.toUtf8()) {
        // A char may be signed, and then the byte 0xC3 would widen to 0xFFFFFFC3 and flip the
        // upper 24 bits as well; the cast keeps it at 0xC3.
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    // Clearing the top bit keeps the int from turning negative: 0x80000005 becomes 5.
    return int(hash & 0x7fffffffu);
}

QString toastChannelFor(const std::optional<QString> &type)
{
    if (type && (*type == u"NEW_ORDER" || *type == u"OVERDUE_ORDER"))
        return LocalNotifier::newOrdersChannel;
    return LocalNotifier::otherEventsChannel;
}

QString toastSoundFor(const QString &channel)
{
    return channel == LocalNotifier::newOrdersChannel ? LocalNotifier::reminderSound : LocalNotifier::defaultSound;
}

bool isToastRoute(const QString &route)
{
    return notificationRoutes().contains(route);
}

LocalNotifier::LocalNotifier(Toaster *toaster, WindowManager *window)
    : m_toaster(toaster)
    , m_window(window)
{
}

QCoro::Task<> LocalNotifier::initialize()
{
    if (m_initialized)
        co_return;
    Toaster *toaster = m_toaster;
    // The handler reaches the notifier through a weak link: a toast clicked
    // after the container is gone does nothing.
    std::weak_ptr<LocalNotifier> weak = weak_from_this();
    toaster->setActivationHandler([weak](const std::optional<QString> &payload) {
        if (auto self = weak.lock())
            self->activate(payload);
    });
    try {
        const bool ready = co_await toaster->initialize(ToasterRegistration{
            QStringLiteral("Quoven Owner"), DesktopShell::defaultAppId,
            QStringLiteral("8313ae40-d5c5-43a5-bed6-5c096e8710fc")});
        if (!ready)
            qCInfo(lcDesktop).noquote() << "[notif] máy này không hiện được thông báo";
    } catch (const std::exception &error) {
        qCWarning(lcDesktop).noquote() << "[notification] khởi tạo toast Windows lỗi: " + errorTypeName(error) +
                                              QStringLiteral(" ") + QString::fromUtf8(error.what());
    }
    // The notifier may have been destroyed during the wait, so the flag is set through the weak
    // link and not through this. A refusal and a caught exception get here too, which is why
    // neither is tried again.
    if (auto self = weak.lock())
        self->m_initialized = true;
}

QCoro::Task<> LocalNotifier::showLocalNotification(QString title, QString body, std::optional<QString> tag,
                                                   std::optional<QString> route, std::optional<QString> type)
{
    // Keeps the notifier alive across the waits, after which its members are still read; it must
    // therefore be owned by a shared_ptr.
    const auto self = shared_from_this();
    try {
        if (!m_initialized)
            co_await initialize();
        Toast toast;
        toast.id = QString::number(toastIdFor(tag, title, body));
        toast.title = title;
        toast.body = body;
        if (route && !route->isEmpty())
            toast.payload = route;
        // The channel serves only to pick the sound here: "OVERDUE_ORDER" gives "new_orders" and
        // so the reminder sound, while a missing type gives the default one.
        toast.sound = toastSoundFor(toastChannelFor(type));
        co_await m_toaster->show(std::move(toast));
    } catch (const std::exception &error) {
        qCWarning(lcDesktop).noquote() << "[notification] hr failed: " + errorTypeName(error) + QStringLiteral(" ") +
                                              QString::fromUtf8(error.what());
    } catch (...) {
        qCWarning(lcDesktop).noquote() << "[notification] hr failed: unknown";
    }
}

void LocalNotifier::activate(const std::optional<QString> &route)
{
    if (m_window)
        toggleWindowFromTray(*m_window);
    if (!route || route->isEmpty())
        return;
    if (!isToastRoute(*route)) {
        // Never echo the payload itself: it is outside text of any length.
        qCWarning(lcDesktop).noquote()
            << QStringLiteral("[notif] bỏ qua đường dẫn không hợp lệ của thông báo (%1 ký tự)").arg(route->size());
        return;
    }
    if (tapHandler)
        tapHandler(*route);
}

}  // namespace quoven
