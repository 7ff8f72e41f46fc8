#pragma once

#include "core/enums/EnumText.h"

namespace quoven {

// Kind of a support socket event.
QUOVEN_ENUM(SupportEvent, message, reopened, resolved)

}  // namespace quoven
