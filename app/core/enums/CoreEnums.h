#pragma once

#include "core/enums/AuthStatus.h"
#include "core/enums/EnumText.h"
#include "core/state/AsyncValue.h"

namespace quoven {

// Result of one access-token refresh: the refresh token was refused, a
// passing failure, or new tokens were stored.
QUOVEN_ENUM(RefreshOutcome, invalidToken, transient, success)

// Kind of an uploaded store image.
QUOVEN_ENUM(StoreImageKind, logo, menu, employee, event, support)

// Kind of pending work shown by the shell's attention dots and bell.
QUOVEN_ENUM(AttentionKind, unpaidOrders, pendingLeave, pendingClockOutClaim, flaggedAttendance, pendingTickets,
            supportUnread, lowStock, expiringDocs, draftPayroll, pendingAccountDeletion)

// Load state of the attention sources: all usable, some still loading, some failed.
QUOVEN_ENUM(NguonChuong, du, dangTai, loi)

// Section tabs of the settings area.
QUOVEN_ENUM(SettingsSection, store, support)

// Declared with the async value holder.
QUOVEN_ENUM_TEXT(AsyncPhase, loading, retrying, failed, data)

}  // namespace quoven
