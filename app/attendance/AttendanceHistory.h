#pragma once

#include "core/enums/AttendanceEnums.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace quoven {

class HrRepository;

// The state of a clock-out claim from "claim_state": exactly "PENDING",
// "APPROVED" or "REJECTED"; anything else (another case, another kind,
// missing) is none and never fails the read.
ClaimState claimStateOf(const QJsonValue &value);

// One worked shift of a staff member: the clock-in, perhaps a clock-out,
// and what the server and the reviewers decided about it. Missing or null
// values take the defaults beside them; a value of the wrong JSON type
// (also under "id", "verify_method", "distance_m", "note" and
// "reviewed_at", which are only checked) fails the read with
// RecordParseFailure.
struct AttendanceRecord
{
    QString staffId;
    QString staffName;
    QString workDate;  // "yyyy-MM-dd" as sent
    std::optional<QDateTime> clockInAt;   // on the store's clock
    std::optional<QDateTime> clockOutAt;  // none while still on shift
    bool autoClosed = false;  // closed by the system from the roster
    ClaimState claimState = ClaimState::none;
    QString autoClosedReason;  // "CAP" occurs
    qint64 minutesWorked = 0;
    bool flagged = false;
    bool rejected = false;
    QString positionName;
    qint64 lateMinutes = 0;  // sent apart from `late`; neither follows from the other
    bool late = false;
    QString reviewDecision;  // "ACCEPTED" occurs
    QString reviewReason;
    QString reviewByName;

    static AttendanceRecord fromJson(const QJsonObject &json);
    bool operator==(const AttendanceRecord &) const = default;
};

// GET "/attendance/history" under the store's HR base with "from" and "to".
QCoro::Task<QList<AttendanceRecord>> fetchAttendanceHistory(std::shared_ptr<HrRepository> repository,
                                                            QString storeId, QString from, QString to);

// The worked shifts of a range keyed "{from}|{to}" ("yyyy-MM-dd"); a key
// without "|" fails before anything is sent. Stays loading while no store
// is chosen; on the app-wide reset list.
extern const AsyncFamily<QList<AttendanceRecord>> attendanceHistoryProvider;

}  // namespace quoven
