#pragma once

#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace quoven {

class HrRepository;

// A staff member's claimed clock-out for a shift the system closed, beside
// the system's guess. Missing or null values take the defaults beside them;
// a value of the wrong JSON type (also under "staff_id", "clock_in_at" and
// "claimed_at", which are only checked) fails the read with
// RecordParseFailure.
struct ClockOutClaim
{
    QString id;  // the worked shift, used in the claim's decision paths
    QString staffName;
    QString workDate;  // "yyyy-MM-dd" as sent
    std::optional<QDateTime> guessedClockOutAt;  // local time
    std::optional<QDateTime> claimedClockOutAt;
    qint64 guessedMinutes = 0;
    qint64 claimedMinutes = 0;
    qint64 guessedOtMinutes = 0;
    qint64 claimedOtMinutes = 0;
    QString claimReason;

    static ClockOutClaim fromJson(const QJsonObject &json);
    bool operator==(const ClockOutClaim &) const = default;
};

// GET "/attendance/clockout-claims" under the store's HR base with "from"
// and "to".
QCoro::Task<QList<ClockOutClaim>> fetchClockOutClaims(std::shared_ptr<HrRepository> repository, QString storeId,
                                                      QString from, QString to);

// The pending clock-out claims of a range keyed "{from}|{to}"
// ("yyyy-MM-dd"); a key without "|" fails before anything is sent. Stays
// loading while no store is chosen; on the app-wide reset list.
extern const AsyncFamily<QList<ClockOutClaim>> clockOutClaimsProvider;

}  // namespace quoven
