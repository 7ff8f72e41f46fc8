#pragma once

#include "core/enums/EnumText.h"

namespace quoven {

// Readiness of a payslip.
QUOVEN_ENUM(PayslipStatus, ready, missingDays, onLeave)

}  // namespace quoven
