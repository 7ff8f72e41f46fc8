#include "desktop/LocalNotifier.h"

#include "core/platform/PlatformServices.h"
#include "core/platform/Toaster.h"
#include "core/platform/WindowManager.h"
#include "desktop/DesktopLog.h"
#include "core/session/ServiceProviders.h"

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

LocalNotifier::LocalNotifier(Toaster *toaster, WindowManager *window)
    : m_toaster(toaster)
    , m_window(window)
{
}

QCoro::Task<bool> LocalNotifier::initialize()
{
    Toaster *toaster = m_toaster;
    // The handler reaches the notifier through a weak link: a toast clicked
    // after the container is gone does nothing.
    std::weak_ptr<LocalNotifier> weak = weak_from_this();
    toaster->setActivationHandler([weak](const std::optional<QString> &payload) {
        if (auto self = weak.lock())
            self->activate(payload);
    });
    const bool shown = co_await toaster->initialize(ToasterRegistration{
        QStringLiteral("Quoven Owner"), QStringLiteral("Yelmar.QuovenOwner"), QString()});
    if (auto self = weak.lock())
        self->m_initialized = shown;
    if (!shown)
        qCInfo(lcDesktop).noquote() << "[notif] máy này không hiện được thông báo";
    co_return shown;
}

void LocalNotifier::activate(const std::optional<QString> &route)
{
    if (m_window)
        toggleWindowFromTray(*m_window);
    if (route && !route->isEmpty() && tapHandler)
        tapHandler(*route);
}

}  // namespace quoven
