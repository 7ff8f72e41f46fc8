#pragma once

#include <QString>

namespace quoven::standin {

class SampleStore;
class StandInServer;

// A new person scans an open code (the oldest one, or the one named): the
// code is used from then on, so a revoke meets INVITE_ALREADY_USED. False
// when there is no such open code.
bool scanSampleInvite(SampleStore &store, const QString &inviteId = {});

// POST /control/scan-invite[?id=…]: scanSampleInvite from the demo's
// control port.
void installInviteControlSwitches(StandInServer &control, SampleStore &store);

}  // namespace quoven::standin
