/*
 * Connects callers that hold only the container to the registrar, through two replaceable
 * functions kept in a provider. The free functions read that object, count the call and await its
 * function. The quiet variant starts the same registration without waiting and turns an exception
 * into a log line.
 */
#include "desktop/DeskRegistration.h"

#include "core/errors/ErrorTypeName.h"
#include "desktop/DeskDeviceRegistrar.h"
#include "desktop/DesktopLog.h"

namespace quoven {

const Provider<std::shared_ptr<DeskRegistration>> deskRegistrationProvider(
    "deskRegistration",
    [](Ref &ref) {
        auto desk = std::make_shared<DeskRegistration>();
        ProviderContainer *c = &ref.container();
        const std::weak_ptr<bool> alive = c->aliveToken();
        desk->registerDevice = [c, alive]() -> QCoro::Task<> {
            // The token expires with the container, so c is used only after this check. The lambda
            // is no coroutine itself: it reads its captures before returning the task, which
            // therefore does not depend on them.
            if (alive.expired())
                return []() -> QCoro::Task<> { co_return; }();
            return c->read(deskDeviceRegistrarProvider)->registerDesk();
        };
        desk->unregisterDevice = [c, alive]() -> QCoro::Task<> {
            if (alive.expired())
                return []() -> QCoro::Task<> { co_return; }();
            return c->read(deskDeviceRegistrarProvider)->unregisterDeskDevice();
        };
        return desk;
    },
    ProviderLifetime::keepAlive);

DeskRegistration::DeskRegistration()
    : registerDevice([]() -> QCoro::Task<> { co_return; })
    , unregisterDevice([]() -> QCoro::Task<> { co_return; })
{
}

QCoro::Task<> registerDeskDevice(ProviderContainer &container)
{
    const std::shared_ptr<DeskRegistration> desk = container.read(deskRegistrationProvider);
    // Counted before the call, so failed attempts are included.
    ++desk->m_registrations;
    if (desk->registerDevice)
        co_await desk->registerDevice();
}

QCoro::Task<> unregisterDeskDevice(ProviderContainer &container)
{
    const std::shared_ptr<DeskRegistration> desk = container.read(deskRegistrationProvider);
    ++desk->m_unregistrations;
    if (desk->unregisterDevice)
        co_await desk->unregisterDevice();
}

namespace {

QCoro::Task<> registerLogged(ProviderContainer *container)
{
    try {
        co_await registerDeskDevice(*container);
    } catch (const std::exception &error) {
        qCWarning(lcDesktop).noquote() << "[desk] đăng ký kênh máy bàn hỏng: " + errorTypeName(error);
    } catch (...) {
        qCWarning(lcDesktop).noquote() << "[desk] đăng ký kênh máy bàn hỏng";
    }
}

}  // namespace

void registerDeskDeviceQuietly(ProviderContainer &container)
{
    // QCoro tasks start at once and run on after the Task object is dropped. The container is read
    // before the first suspension.
    [[maybe_unused]] auto task = registerLogged(&container);
}

}  // namespace quoven
