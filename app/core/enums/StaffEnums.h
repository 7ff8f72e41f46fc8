#pragma once

#include "core/enums/EnumText.h"

namespace quoven {

// Why revoking failed.
QUOVEN_ENUM(RevokeFailure, alreadyUsed, forbidden, notFound, other)

// Why deciding a staff request failed.
QUOVEN_ENUM(DecideFailure, alreadyDecided, network, notFound, unknown)

// Sections of the HR area.
QUOVEN_ENUM(HrSection, profile, org, attendance, shifts, leave, payroll)

}  // namespace quoven
