#pragma once

namespace quoven::standin {

class SampleStore;
class StandInServer;

// POST /control/erase-login/{employeeId}: the person deletes their own
// account of the service, so a later reactivation meets ACCOUNT_ERASED.
void installEmployeeControlSwitches(StandInServer &control, SampleStore &store);

}  // namespace quoven::standin
