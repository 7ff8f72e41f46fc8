/*
 * Builds the autostart service as one XdgAutostart with a fixed name.
 */
#include "host/SystemAutostart.h"

#include "core/platform/XdgAutostart.h"

namespace quoven {

std::unique_ptr<Autostart> makeSystemAutostart()
{
    return std::make_unique<XdgAutostart>(QStringLiteral("Quoven Owner"));
}

}  // namespace quoven
