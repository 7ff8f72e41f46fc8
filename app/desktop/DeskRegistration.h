#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>

namespace quoven {

// The entry points of this PC's desk channel ("/devices/register" and the
// desk socket) that sign-in, sign-out and start-up call. The app's provider
// runs them on the DeskDeviceRegistrar; tests may put their own in.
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
