#pragma once

#include "Reply.h"

#include <QString>

namespace quoven::standin {

class SampleStore;
class StandInServer;

// Decides the pending clock-out claim on worked shift `id` as `reviewer`:
// approved, the claimed clock-out becomes the shift's; rejected, the guess
// stays and the reason is noted. 404 for no such shift, 409
// ATTENDANCE_CLAIM_NOT_PENDING when nothing waits on it.
Reply decideSampleClaim(SampleStore &store, const QString &id, bool approve, const QString &reviewer,
                        const QString &reason);

// Whether the worked shift `id` belongs to the login `accountId`.
bool isSampleShiftOf(SampleStore &store, const QString &id, const QString &accountId);

// "/control/decide-claim/{recordId}" with {"approve": bool}: another manager
// decides a pending claim, so the next decision here meets 409.
void installClaimControlSwitches(StandInServer &control, SampleStore &store);

}  // namespace quoven::standin
