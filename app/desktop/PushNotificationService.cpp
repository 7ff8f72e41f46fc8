#include "desktop/PushNotificationService.h"

#include "core/platform/PlatformServices.h"
#include "core/platform/PushService.h"
#include "desktop/DesktopLog.h"
#include "core/session/ServiceProviders.h"

namespace quoven {

const Provider<std::shared_ptr<PushNotificationService>> pushNotificationServiceProvider(
    "pushNotificationService",
    [](Ref &ref) { return std::make_shared<PushNotificationService>(&ref.read(platformServicesProvider)->push()); },
    ProviderLifetime::keepAlive);

PushNotificationService::PushNotificationService(PushService *platform)
    : m_platform(platform)
{
}

QCoro::Task<> PushNotificationService::initialize()
{
    if (m_initStarted)
        co_return;
    m_initStarted = true;
    if (!m_platform || !m_platform->isSupported()) {
        qCDebug(lcDesktop).noquote() << "[fcm] không có kênh đẩy trên máy này, tắt";
        co_return;
    }
    PushService *platform = m_platform;
    const std::weak_ptr<PushNotificationService> weak = weak_from_this();
    co_await platform->initialize();
    if (auto self = weak.lock())
        self->m_active = true;
}

void PushNotificationService::resetPushService()
{
    ++m_generation;
    m_counter = 0;
}

}  // namespace quoven
