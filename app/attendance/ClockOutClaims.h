#pragma once

#include "core/state/Providers.h"
#include "core/texts/AppTexts.h"
#include "ui/ChipTone.h"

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
    std::optional<QDateTime> guessedClockOutAt;  // on the store's clock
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

// POST "/attendance/{id}/clockout-claim/approve", no body: the claimed
// clock-out counts. An empty id is refused (InvalidArgument) unsent.
QCoro::Task<> approveClockOutClaim(std::shared_ptr<HrRepository> repository, QString storeId, QString id);
// POST "/attendance/{id}/clockout-claim/reject" with {"reason": reason}: the
// guessed clock-out stays. An empty id is refused unsent.
QCoro::Task<> rejectClockOutClaim(std::shared_ptr<HrRepository> repository, QString storeId, QString id,
                                  QString reason);

// The difference a claim makes: "+45 phút — trong đó 30 phút tăng ca" /
// "+45 min — 30 of it overtime"; a shorter claim with "−" (U+2212).
QString claimDeltaText(const AppLocalizations &texts, qint64 minutesDelta, qint64 overtimeDelta);
// Amber for a claim of more time (or the same), green for less.
ChipTone claimDeltaTone(qint64 minutesDelta);

}  // namespace quoven
