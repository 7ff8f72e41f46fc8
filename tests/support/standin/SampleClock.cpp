/*
 * Puts moments on the store's fixed-offset clock through one shared zone, so the days and stamps
 * made here agree.
 */
#include "SampleClock.h"

#include "SampleStore.h"

namespace quoven::standin {

const QTimeZone &sampleStoreZone()
{
    static const QTimeZone zone(7 * 3600);
    return zone;
}

QDateTime sampleStoreNow(const SampleStore &store)
{
    return store.now().toTimeZone(sampleStoreZone());
}

QDate sampleStoreToday(const SampleStore &store)
{
    // The day is cut after the conversion: 18:30 UTC is already 01:30 of the next day here.
    return sampleStoreNow(store).date();
}

QString sampleStoreIso(const QDateTime &moment)
{
    return moment.toTimeZone(sampleStoreZone()).toString(Qt::ISODate);
}

QDate sampleStoreTodayByRealClock()
{
    return QDateTime::currentDateTimeUtc().toTimeZone(sampleStoreZone()).date();
}

}  // namespace quoven::standin
