#pragma once

#include "core/enums/EnumText.h"

namespace quoven {

// State of one attendance record: still on shift, normal, to review,
// accepted, rejected. Callers compare the order.
QUOVEN_ENUM(ShiftOutcome, open, normal, pending, accepted, rejected)

// State of a clock-out claim.
QUOVEN_ENUM(ClaimState, none, pending, approved, rejected)

}  // namespace quoven
