#pragma once

#include "core/enums/EnumText.h"

namespace quoven {

// App-wide sign-in state; the router waits while it is unknown.
QUOVEN_ENUM(AuthStatus, unknown, authenticated, unauthenticated)

}  // namespace quoven
