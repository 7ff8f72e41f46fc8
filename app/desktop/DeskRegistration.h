#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

namespace quoven {

// This PC's desk channel registration ("/devices/register" and the desk
// socket). The desk registrar of the desktop integration plugs its own
// operations in; until then registering only counts and logs, so sign-in and
// start-up already call it where it belongs.
class DeskRegistration
{
public:
    // Starts the registration; the registrar retries failures itself.
    std::function<QCoro::Task<>()> registerDevice;
    // Ends it before the session's tokens go (an authenticated request).
    std::function<QCoro::Task<>()> unregisterDevice;

    int registrations() const { return m_registrations; }
    int unregistrations() const { return m_unregistrations; }

    DeskRegistration();

private:
    friend QCoro::Task<> registerDeskDevice(ProviderContainer &container);
    friend QCoro::Task<> unregisterDeskDevice(ProviderContainer &container);
    int m_registrations = 0;
    int m_unregistrations = 0;
};

extern const Provider<std::shared_ptr<DeskRegistration>> deskRegistrationProvider;

QCoro::Task<> registerDeskDevice(ProviderContainer &container);
QCoro::Task<> unregisterDeskDevice(ProviderContainer &container);

// registerDeskDevice started without waiting; a failure is logged and never
// touches the sign-in.
void registerDeskDeviceQuietly(ProviderContainer &container);

}  // namespace quoven
