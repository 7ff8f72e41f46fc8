#pragma once

#include "RecordedRequest.h"
#include "Reply.h"

#include <QString>

namespace quoven::standin {

class SampleStore;
class StandInServer;

// POST /stores/{id}/invites as the server answers it: a fresh live code
// from the seed with its grants and placement, or the refusal. Tests that
// answer the create in their own way call it to make the code all the same.
Reply createSampleInvite(SampleStore &store, const RecordedRequest &request);

// A new person scans an open code (the oldest one, or the one named): the
// code is used from then on, so a revoke meets INVITE_ALREADY_USED. False
// when there is no such open code.
bool scanSampleInvite(SampleStore &store, const QString &inviteId = {});

// Puts the key into the login's own set as its role, position and hand-set
// value decide, after any of them changed: the set the login signs in with,
// reads from GET /auth/permissions and that every route checks. The owner's
// set is left alone (the owner holds every key).
void settleSampleAccountPermission(SampleStore &store, const QString &accountId, const QString &key);

// POST /control/scan-invite[?id=…]: scanSampleInvite from the demo's
// control port.
void installInviteControlSwitches(StandInServer &control, SampleStore &store);

}  // namespace quoven::standin
