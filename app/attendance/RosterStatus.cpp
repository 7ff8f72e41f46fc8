/*
 * Loads how each rostered shift was attended, as a map from assignment id to status text. The
 * provider's key carries the date range; loadAttendanceRange passes its two ends to
 * fetchRosterStatus, which awaits the list and hands it to rosterStatusOf. The roster grid later
 * looks statuses up by assignment id, so ids are brought to one text form here.
 */
#include "attendance/RosterStatus.h"

#include "attendance/AttendanceRange.h"
#include "staff/HrRepository.h"

#include "core/refresh/AppResetList.h"
#include "core/session/SignedInUser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace quoven {

namespace {

// Whatever kind the server sends: a text as it is, a number in its usual
// decimal form (12, not 12.0), anything else as its JSON text.
QString rosterTextOf(const QJsonValue &value)
{
    // There is no default label, so a compiler that checks enum switches can point out a kind not
    // handled; the return after the switch covers that case at run time.
    switch (value.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null: return {};
    case QJsonValue::String: return value.toString();
    // Shortest precision writes the fewest digits that still read back as the same number: 12.0
    // becomes "12" and 0.1 stays "0.1".
    case QJsonValue::Double: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        // QJsonDocument holds only an array or an object at its top, which is why the simpler
        // kinds are written by hand above.
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

// Built outside the coroutine: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList rosterStatusSegments()
{
    return {QStringLiteral("roster-status")};
}

}  // namespace

RosterStatusMap rosterStatusOf(const QJsonArray &list)
{
    RosterStatusMap statuses;
    for (const QJsonValue &element : list) {
        // One bad element fails the whole read; the statuses gathered so far are dropped with the
        // map.
        if (!element.isObject())
            throw RecordParseFailure("roster status: an element is not an object");
        const QJsonObject row = element.toObject();
        // An id sent as the number 7 and one sent as "7" land on the same key. Rows without an id
        // all share the key "", so only the last of them remains.
        statuses.insert(rosterTextOf(row.value(QLatin1StringView("id"))),
                        rosterTextOf(row.value(QLatin1StringView("attendance_status"))));
    }
    return statuses;
}

QCoro::Task<RosterStatusMap> fetchRosterStatus(std::shared_ptr<HrRepository> repository, QString storeId,
                                               QString from, QString to)
{
    const QStringList segments = rosterStatusSegments();
    const QJsonArray list = co_await fetchAttendanceRangeList(repository, storeId, segments, from, to);
    // Runs after the await, so a malformed row surfaces as a failure of this task, just like a
    // failed request.
    co_return rosterStatusOf(list);
}

const AsyncFamily<RosterStatusMap> rosterStatusProvider("rosterStatus", [](Ref &ref, const QString &key) {
    return loadAttendanceRange<RosterStatusMap>(ref, key, fetchRosterStatus);
});

namespace {
const AppResetListEntry rosterStatusResetEntry{&rosterStatusProvider};
}  // namespace

}  // namespace quoven
