/*
 * Builds the toaster from a function returning the session bus and the tray's address.
 */
#include "host/SystemToaster.h"

#include "core/platform/FreedesktopToaster.h"

namespace quoven {

std::unique_ptr<Toaster> makeSystemToaster(TrayService &tray)
{
    return std::make_unique<FreedesktopToaster>([] { return QDBusConnection::sessionBus(); }, &tray);
}

}  // namespace quoven
