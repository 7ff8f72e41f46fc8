#pragma once

#include "staff/Employee.h"

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace quoven {

// The signed-in person's own employee record; none while nobody is signed
// in or when the server keeps none for this login (404). It follows the
// signed-in user (not the store) and is on the app-wide reset list.
extern const AsyncProvider<std::optional<Employee>> ownEmployeeProvider;

// PATCH "/me/employee" with the three details as given; the updated record.
// Failures propagate.
QCoro::Task<Employee> updateOwnEmployee(ProviderContainer &container, QString phone, QString nationalId,
                                        QString address);

}  // namespace quoven
