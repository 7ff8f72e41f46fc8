#pragma once

namespace quoven::standin {

class StandInServer;

// The demo's failing-route switch on the control server:
// POST /control/fail-next {"path": prefix, "status": code, "count": n}
// answers the next n requests to `server` whose path is the prefix or lies
// under it (whole segments) with that status, so each screen's failure face
// can be seen.
void installFailNextSwitch(StandInServer &control, StandInServer &server);

}  // namespace quoven::standin
