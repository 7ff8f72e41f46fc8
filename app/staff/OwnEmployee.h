#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace quoven {

// The signed-in person's own employee record, as far as the app reads it:
// the personal details support verifies the owner with. Missing texts are "".
struct OwnEmployee
{
    QString id;
    QString fullName;
    QString phone;
    QString nationalId;
    QString address;

    // Fails with RecordParseFailure on a mistyped value.
    static OwnEmployee fromJson(const QJsonObject &json);
    bool operator==(const OwnEmployee &) const = default;
};

// The own record; none when the server keeps none for this login (404).
// Invalidating it reloads it; every sign-out drops it.
extern const AsyncProvider<std::optional<OwnEmployee>> ownEmployeeProvider;

// PATCH "/me/employee" with the three details as given; the updated record.
// Failures propagate.
QCoro::Task<OwnEmployee> updateOwnEmployee(ProviderContainer &container, QString phone, QString nationalId,
                                           QString address);

}  // namespace quoven
