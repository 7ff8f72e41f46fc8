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

// A clock-in the server could not verify was at the shop, waiting for a
// manager's decision. Missing or null values take the defaults beside them;
// a value of the wrong JSON type (also under "verify_method" and
// "minutes_worked", which are only checked) fails the read with
// RecordParseFailure.
struct FlaggedClockIn
{
    QString id;  // the worked shift, used in the decision paths
    QString staffName;
    QString workDate;                    // "yyyy-MM-dd" as sent
    std::optional<QDateTime> clockInAt;  // on the store's clock
    std::optional<QDateTime> clockOutAt;
    std::optional<qint64> distanceM;  // none when the device sent no location
    QString clockInIp;
    bool storeHasLocation = true;
    qint64 radiusM = 0;

    static FlaggedClockIn fromJson(const QJsonObject &json);
    bool operator==(const FlaggedClockIn &) const = default;
};

// GET "/attendance/flagged" under the store's HR base with "from" and "to".
QCoro::Task<QList<FlaggedClockIn>> fetchFlaggedClockIns(std::shared_ptr<HrRepository> repository, QString storeId,
                                                        QString from, QString to);

// The flagged clock-ins of a range keyed "{from}|{to}" ("yyyy-MM-dd"), the
// days sent as written (the server judges them); a key without "|" fails
// before anything is sent. Stays loading while no store is chosen; on the
// app-wide reset list.
extern const AsyncFamily<QList<FlaggedClockIn>> flaggedClockInsProvider;

// The decisions on one flagged clock-in: POST ".../attendance/{id}/resolve"
// (accept) or ".../reject", each with {"reason": reason}. Failures
// propagate.
QCoro::Task<> resolveFlaggedClockIn(std::shared_ptr<HrRepository> repository, QString storeId, QString id,
                                    QString reason);
QCoro::Task<> rejectFlaggedClockIn(std::shared_ptr<HrRepository> repository, QString storeId, QString id,
                                   QString reason);

}  // namespace quoven
