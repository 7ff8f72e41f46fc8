#include "core/time/StoreClock.h"

#include "core/time/Clock.h"

namespace quoven {

namespace {
constexpr int storeUtcOffsetSeconds = 7 * 3600;
}  // namespace

QTimeZone storeTimeZone()
{
    return QTimeZone(storeUtcOffsetSeconds);
}

QDateTime toStoreTime(const QDateTime &moment)
{
    if (!moment.isValid())
        return moment;
    // A fixed offset, not a zone: the conversion is plain arithmetic, with no
    // look-up of the PC's zone, so a list of thousands of moments stays cheap.
    return moment.toOffsetFromUtc(storeUtcOffsetSeconds);
}

QDateTime storeMoment(const QDate &day, const QTime &time)
{
    return QDateTime(day, time, Qt::OffsetFromUTC, storeUtcOffsetSeconds);
}

QDate storeToday()
{
    return toStoreTime(appClock().now()).date();
}

QString formatStoreTime(const QDateTime &moment, QStringView pattern)
{
    if (!moment.isValid())
        return {};
    return toStoreTime(moment).toString(pattern);
}

}  // namespace quoven
