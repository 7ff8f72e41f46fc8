#pragma once

#include <QString>

namespace quoven::standin {

class SampleStore;
class StandInServer;

// POST /control/erase-login/{employeeId}: the person deletes their own
// account of the service, so a later reactivation meets ACCOUNT_ERASED.
void installEmployeeControlSwitches(StandInServer &control, SampleStore &store);

// For the other HR routes of an employee's file: a write adds its event to
// the file's history; whether the id is one of the store's employees; the
// login the employee has ("" without one or for an unknown id).
void addSampleEmployeeEvent(SampleStore &store, const QString &employeeId, const QString &type, const QString &note);
bool isSampleEmployee(SampleStore &store, const QString &employeeId);
QString sampleEmployeeAccount(SampleStore &store, const QString &employeeId);

}  // namespace quoven::standin
