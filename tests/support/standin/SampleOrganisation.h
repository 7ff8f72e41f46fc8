#pragma once

#include "SampleStaffDetails.h"

#include <QList>
#include <QString>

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

}  // namespace quoven::standin
