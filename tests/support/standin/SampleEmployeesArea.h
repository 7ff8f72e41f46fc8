#pragma once

#include <QString>
#include <QStringList>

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

// What an employee is paid as the pay routes have set it: their own mode
// and rate, else their position's (mode "" and rate 0 without either), the
// overtime rate (their own, else the position's), whether absent days are
// deducted from a monthly pay, and the allowances and deductions ticked.
struct SamplePaySetUp
{
    QString mode;
    qint64 rate = 0;
    qint64 otRatePerHour = 0;
    bool deductAbsent = false;
    QStringList componentIds;
    QString positionName;
};
SamplePaySetUp samplePaySetUp(SampleStore &store, const QString &employeeId);

}  // namespace quoven::standin
