#pragma once

#include "SampleStaffDetails.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quoven::standin {

class SampleStore;

// The departments of the store with that id, kept with the sample store so
// writes stick: the sample store starts with its five, any other store
// (the new owner's) with none.
QList<SampleDepartment> &sampleDepartmentsIn(SampleStore &store, const QString &storeId);
// "" for none or an unknown id.
QString sampleDepartmentNameIn(SampleStore &store, const QString &storeId, const QString &departmentId);

// The employees still working there in the department and/or position
// (an empty id matches any), as they stand after the writes.
int sampleHeldHeadCount(SampleStore &store, const QString &departmentId, const QString &positionId);
// Takes the department and/or position (an empty id: neither) from
// everyone who holds it.
void sampleUnassignEmployees(SampleStore &store, const QString &departmentId, const QString &positionId);
// The logins of the employees whose record holds the position now, as the
// writes left it; and the position the record of a login's employee holds
// now ("" for none or a login without a record). A position's permissions
// follow these, never the staff list the sample started from.
QStringList sampleHolderAccounts(SampleStore &store, const QString &positionId);
QString sampleHeldPosition(SampleStore &store, const QString &accountId);

}  // namespace quoven::standin
