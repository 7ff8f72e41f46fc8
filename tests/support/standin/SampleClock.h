#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace quoven::standin {

class SampleStore;

// The sample store keeps the time of its zone, UTC+7 without daylight
// saving, whatever zone the PC running the stand-in is in: its "today", the
// days it counts to a contract's end and the moments it stamps are the ones
// the app shows on the store's clock.
const QTimeZone &sampleStoreZone();
// The store's present (SampleStore::now, which a test may pin) on that clock.
QDateTime sampleStoreNow(const SampleStore &store);
QDate sampleStoreToday(const SampleStore &store);
// A moment as the store writes it: ISO 8601 on its clock ("…+07:00").
QString sampleStoreIso(const QDateTime &moment);
// The store's day by the real clock, for the lists every store shares (the
// staff list), which are made once and know no store.
QDate sampleStoreTodayByRealClock();

}  // namespace quoven::standin
