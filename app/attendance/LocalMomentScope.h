#pragma once

#include "core/net/RecordList.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <optional>

namespace quoven {

// While one is open on this thread, attendanceMoment moves a moment into the
// PC's zone with the zone's offset looked up once per UTC day rather than
// once per moment: with TZ unset the C library rereads the zone's file on
// every conversion, and a history of a few thousand shifts holds twice as
// many moments. A day whose offset differs between its first and last
// millisecond (a daylight-saving change) is converted moment by moment.
// Scopes nest; the inner one is used. A scope belongs to one list read: it
// keeps no offset past it, so a zone changed between two reads is seen.
class LocalMomentScope final
{
public:
    // Defined beside attendanceMoment, the one reader of the open scope, so
    // the library and its callers share one.
    LocalMomentScope();
    ~LocalMomentScope();
    LocalMomentScope(const LocalMomentScope &) = delete;
    LocalMomentScope &operator=(const LocalMomentScope &) = delete;

    // The scope open on this thread, none outside one.
    static LocalMomentScope *current();

    // `moment` in the PC's zone: the same instant and wall time as
    // moment.toLocalTime() gives, held as an offset from UTC on a day the
    // zone keeps one offset. A moment already in local time or in a named
    // zone, and an invalid one, go through toLocalTime().
    QDateTime toLocal(const QDateTime &moment)
    {
        if (!moment.isValid() || (moment.timeSpec() != Qt::UTC && moment.timeSpec() != Qt::OffsetFromUTC))
            return moment.toLocalTime();
        const qint64 msecs = moment.toMSecsSinceEpoch();
        const std::optional<int> offset = offsetOfDay(utcDayOf(msecs));
        if (!offset)
            return moment.toLocalTime();
        return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, *offset);
    }

    // How many offsets were asked of the zone so far (two per day met).
    int zoneLookups() const { return m_lookups; }

private:
    static constexpr qint64 dayMs = 24 * 60 * 60 * 1000;

    // Days since the epoch in UTC, rounding down before 1970 too.
    static qint64 utcDayOf(qint64 msecs) { return msecs >= 0 ? msecs / dayMs : -((-msecs + dayMs - 1) / dayMs); }

    // The offset the zone keeps all through the day, none where it changes.
    std::optional<int> offsetOfDay(qint64 day)
    {
        const auto found = m_offsets.constFind(day);
        if (found != m_offsets.constEnd())
            return *found;
        const qint64 start = day * dayMs;
        m_lookups += 2;
        const int first = QDateTime::fromMSecsSinceEpoch(start, Qt::LocalTime).offsetFromUtc();
        const int last = QDateTime::fromMSecsSinceEpoch(start + dayMs - 1, Qt::LocalTime).offsetFromUtc();
        const std::optional<int> offset = first == last ? std::optional<int>(first) : std::nullopt;
        m_offsets.insert(day, offset);
        return offset;
    }

    QHash<qint64, std::optional<int>> m_offsets;  // by day since the epoch
    LocalMomentScope *m_outer = nullptr;
    int m_lookups = 0;
};

// recordListOf inside a LocalMomentScope: the reader of attendance lists,
// whose records carry moments shown in the PC's zone.
template<class Record>
QList<Record> attendanceListOf(const QJsonArray &list, const char *what)
{
    const LocalMomentScope scope;
    return recordListOf<Record>(list, what);
}

}  // namespace quoven
